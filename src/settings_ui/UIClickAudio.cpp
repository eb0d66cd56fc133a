/*
 * Makes one audio source answer the scene's buttons, toggles and dropdowns, whose different events
 * all end in PlayClick. The controls are looked up once, at creation.
 */
#include "settings_ui/UIClickAudio.h"

#include "platform/audio/AudioCodecs.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Toggle.h"

namespace rk {

void UIClickAudio::Describe(TypeBuilder<UIClickAudio>& t) { t.Field("button", &UIClickAudio::button); }

void UIClickAudio::OnCreate() {
    source_ = Ref<AudioSource>(GetComponent<AudioSource>());
    // Listeners added with this component as owner are skipped once it is destroyed.
    for (ui::Button* b : GetScene().FindAll<ui::Button>(FindInactive::Yes)) b->onClick.AddListener(this, &UIClickAudio::PlayClick);
    // This event follows the toggle's value, not the press, so a change made by code can click
    // too.
    for (ui::Toggle* t : GetScene().FindAll<ui::Toggle>(FindInactive::Yes))
        t->onValueChanged.AddListener(this, &UIClickAudio::OnToggleChanged);
    for (ui::Dropdown* d : GetScene().FindAll<ui::Dropdown>(FindInactive::Yes))
        d->onValueChanged.AddListener(this, &UIClickAudio::OnDropdownChanged);
}

void UIClickAudio::PlayClick() {
    // Without an audio source the listeners stay attached and do nothing.
    if (!source_) return;
    // Assigned on every click, so the right sound plays even if the source was given another clip
    // in between.
    source_->SetClip(button);
    source_->Play();
}

void UIClickAudio::OnToggleChanged(bool on) {
    (void)on;
    PlayClick();
}

void UIClickAudio::OnDropdownChanged(int index) {
    (void)index;
    PlayClick();
}

} // namespace rk
