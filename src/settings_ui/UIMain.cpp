/*
 * A set of small, independent actions, registered by name so that authored events can call them.
 * Those that work on an object, clip, template or component check it first and do nothing when it
 * is missing. PlayClip also needs OnCreate to have run, since that is where the audio source is
 * found.
 */
#include "settings_ui/UIMain.h"

#include "platform/audio/AudioCodecs.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "platform/input/InputCodecs.h"

namespace rk {

void UIMain::Describe(TypeBuilder<UIMain>& t) {
    // Authored data refers to these strings, so a name has to stay as it is spelled here, even if
    // the member behind it is renamed.
    t.Field("colorControllers", &UIMain::colorControllers)
        .Field("uiToActive", &UIMain::uiToActive)
        .Method("PlayClip", &UIMain::PlayClip)
        .Method("Instansate", &UIMain::Instansate)
        .Method("SetAlphaUIColorControllers", &UIMain::SetAlphaUIColorControllers)
        .Method("UIArrayToActive", &UIMain::UIArrayToActive)
        .Method("HideObject", &UIMain::HideObject)
        .Method("ShowObject", &UIMain::ShowObject)
        .Method("ShowCursor", &UIMain::ShowCursor)
        .Method("HideCursor", &UIMain::HideCursor)
        .Method("DisableComponent", &UIMain::DisableComponent)
        .Method("EnableComponent", &UIMain::EnableComponent);
}

void UIMain::OnCreate() { audioSource = Ref<AudioSource>(GetComponent<AudioSource>()); }

void UIMain::PlayClip(Ref<AudioClip> clip) {
    // A one-shot lets sounds from quick successive calls overlap.
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

// No handle to the copy is kept, so it cannot be reached or removed through this component.
void UIMain::Instansate(const ObjectTemplate* source) {
    // The copy keeps the pose authored in the template.
    if (source) GetScene().Attach(source->Build());
}

void UIMain::SetAlphaUIColorControllers(float alpha) {
    // Only the targets change here; each widget's own OnFrame does the fading.
    for (const Ref<UIColorController>& widget : colorControllers)
        if (widget) widget->SetColorAlpha(alpha);
}

void UIMain::UIArrayToActive(bool activeState) {
    for (const Ref<SceneObject>& object : uiToActive)
        if (object) object->SetActive(activeState);
}

void UIMain::HideObject(Ref<SceneObject> object) {
    if (object) object->SetActive(false);
}

void UIMain::ShowObject(Ref<SceneObject> object) {
    if (object) object->SetActive(true);
}

// Visibility and lock are set separately: ShowCursor(true) gives a pointer that is visible but
// locked.
void UIMain::ShowCursor(bool locked) {
    Input& input = GetInput(*this);
    input.SetPointerVisible(true);
    input.SetPointerLocked(locked);
}

void UIMain::HideCursor(bool locked) {
    Input& input = GetInput(*this);
    input.SetPointerVisible(false);
    input.SetPointerLocked(locked);
}

// Works on one component only; the object's active flag and its other components are left alone.
void UIMain::DisableComponent(Ref<Component> component) {
    if (component) component->SetEnabled(false);
}

void UIMain::EnableComponent(Ref<Component> component) {
    if (component) component->SetEnabled(true);
}

} // namespace rk
