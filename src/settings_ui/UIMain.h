#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/UIColorController.h"

#include <vector>

namespace rk {

class ObjectTemplate;

/// One-line actions for interface controls and wired events to call: sounds, copies of
/// templates, fade targets, showing and hiding objects, the pointer's visibility and lock,
/// and switching components on and off. Nothing in code calls them.
class UIMain : public Component {
public:
    std::vector<Ref<UIColorController>> colorControllers; ///< authored: widgets SetAlphaUIColorControllers drives
    std::vector<Ref<SceneObject>> uiToActive; ///< authored: objects UIArrayToActive switches

    /// Plays `clip` once on this object's audio source, over any sound already playing.
    void PlayClip(Ref<AudioClip> clip);
    /// Puts a copy of `source` at the scene root, at the template's own position and rotation.
    void Instansate(const ObjectTemplate* source);
    /// Gives every widget of colorControllers the target `alpha` clamped to 0..1.
    void SetAlphaUIColorControllers(float alpha);
    /// Sets the active flag of every object of uiToActive.
    void UIArrayToActive(bool activeState);
    /// Deactivates `object`.
    void HideObject(Ref<SceneObject> object);
    /// Activates `object`.
    void ShowObject(Ref<SceneObject> object);
    /// Shows the pointer, then locks it to the window's centre when `locked`, else frees it.
    void ShowCursor(bool locked);
    /// Hides the pointer, then locks or frees it as ShowCursor does.
    void HideCursor(bool locked);
    /// Clears `component`'s enabled flag.
    void DisableComponent(Ref<Component> component);
    /// Sets `component`'s enabled flag.
    void EnableComponent(Ref<Component> component);

    void OnCreate() override; // takes the audio source of its own object

    static void Describe(TypeBuilder<UIMain>& t);

private:
    Ref<AudioSource> audioSource;
};

} // namespace rk
