/*
 * Toggles a state on each accepted press and shows it through materials, events and sound.
 * UpdateButton filters the press, flips the state, invokes the events and then refreshes the look;
 * SetEnableForClick changes only the lock and refreshes the look as well. UpdateLook derives the
 * material from both flags, so it has to run after either of them changes.
 */
#include "level_objects/Button.h"

#include "ball/Ball.h"
#include "level_objects/ButtonSettings.h"
#include "platform/audio/AudioCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCodecs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderCodecs.h"

namespace rk {

void Button::OnCreate() {
    buttonRenderer = Ref<MeshRenderer>(GetComponent<MeshRenderer>());
    buttonAudioSource = Ref<AudioSource>(GetComponent<AudioSource>());
}

void Button::OnStart() { UpdateLook(); }

void Button::UpdateButton(Collider& collider) {
    if (!enabledForClick) return;
    // Without settings there is no restriction, and any collider can press.
    if (settings && settings->GetInvokeType() == InvokeType::OnlyPlayer && !collider.Owner().GetComponent<Ball>()) return;
    // Flipped before the events, so a listener that reads ButtonEnabled sees the new state. The
    // specific event goes out before onPlayerState.
    buttonEnabled = !buttonEnabled;
    if (buttonEnabled) onEnabled.Invoke();
    else onDisabled.Invoke();
    onPlayerState.Invoke(buttonEnabled);
    UpdateLook();
    if (AudioSource* audio = buttonAudioSource.Get()) audio->Play();
}

void Button::SetEnableForClick(bool enabled) {
    enabledForClick = enabled;
    UpdateLook();
}

void Button::UpdateLook() {
    if (!settings) return;
    // Being on takes precedence over the lock: a button that is on and then locked stays red, and
    // turns yellow only if it is off.
    const Ref<Material>& look = buttonEnabled ? settings->Red() : enabledForClick ? settings->Green() : settings->Yellow();
    const Material* material = look.Get();
    // With no material for this state, the plate and wires keep the one they had.
    if (!material) return;
    if (MeshRenderer* plate = buttonRenderer.Get()) plate->SetMaterial(*material);
    for (const Ref<MeshRenderer>& wire : wires)
        if (MeshRenderer* w = wire.Get()) w->SetMaterial(*material);
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("settings", &Button::settings)
        .Field("wires", &Button::wires)
        .Field("onPlayerState", &Button::onPlayerState)
        .Field("onEnabled", &Button::onEnabled)
        .Field("onDisabled", &Button::onDisabled)
        .Field("enabledForClick", &Button::enabledForClick)
        .Method("UpdateButton", &Button::UpdateButton)
        .Method("SetEnableForClick", &Button::SetEnableForClick);
}

} // namespace rk
