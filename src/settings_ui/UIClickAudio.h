#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// The interface's click sound: at creation it hooks every button, toggle and dropdown of the
/// scene, inactive ones included, so that a click, a toggle change or a dropdown choice plays
/// `button` on this object's audio source from the start, cutting off a click still
/// sounding. Controls created later get no sound.
class UIClickAudio : public Component {
public:
    Ref<AudioClip> button; ///< authored: the click sound

    void OnCreate() override; // takes its audio source and hooks the controls

    static void Describe(TypeBuilder<UIClickAudio>& t);

private:
    void PlayClick();
    void OnToggleChanged(bool on);
    void OnDropdownChanged(int index);

    Ref<AudioSource> source_;
};

} // namespace rk
