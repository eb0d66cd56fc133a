/*
 * Checks that one click sound serves the buttons, toggles and dropdowns of a scene. Interface
 * creates the controls first and the sound object last, then each test uses a control and looks at
 * the shared audio source. That source holds one clip at a time, so a click replaces or restarts
 * whatever it was playing. Controls added after the sound object was created are not heard.
 */
#include "platform/audio/AudioTestRig.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Toggle.h"
#include "settings_ui/UIClickAudio.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

/// An interface with a button hidden at start, a toggle and a dropdown, created before the
/// click sound's object, as a loaded scene's controls are.
struct Interface {
    AudioTestRig rig;
    std::unique_ptr<AudioClip> click = AudioTestRig::Constant(0.2f, 0.3f, "Click");
    std::unique_ptr<AudioClip> other = AudioTestRig::Constant(0.1f, 2, "Other");
    ui::Button* button = nullptr;
    ui::Toggle* toggle = nullptr;
    ui::Dropdown* dropdown = nullptr;
    AudioSource* source = nullptr;

    Interface() {
        // The button sits under an inactive parent, so the click sound has to find controls that
        // are not active when it is created.
        SceneObject& hidden = rig.scene.CreateObject("Hidden");
        hidden.SetActive(false);
        button = &rig.scene.CreateObject("Button", &hidden).AddComponent<ui::Button>();
        toggle = &rig.scene.CreateObject("Toggle").AddComponent<ui::Toggle>();
        dropdown = &rig.scene.CreateObject("Dropdown").AddComponent<ui::Dropdown>();
        dropdown->AddOptions({"English", "Russian"});
        SceneObject& sound = rig.scene.CreateObject("ClickSound");
        sound.SetActive(false); // both components present when its creation runs
        source = &sound.AddComponent<AudioSource>();
        sound.AddComponent<UIClickAudio>().button = Ref<AudioClip>(click.get());
        sound.SetActive(true);
    }
};

// The longer clip is put on the click's own source and is still playing when the control is used.
// The level then tells the outcomes apart: 0.2 is the click alone, while both together would give
// 0.3.
TEST(UIClickAudio, EveryKindOfControlPlaysTheClickFromTheStart) {
    struct Case {
        const char* name;
        void (*use)(Interface&);
    };
    for (auto c : {Case{"a button hidden at start, shown later",
                        [](Interface& i) {
                            i.button->Owner().Parent()->SetActive(true);
                            i.button->Press();
                        }},
                   Case{"switching a toggle off", [](Interface& i) { i.toggle->SetIsOn(false); }},
                   Case{"choosing in a dropdown", [](Interface& i) { i.dropdown->SetValue(1); }}}) {
        SCOPED_TRACE(c.name);
        Interface i;
        i.source->SetClip(Ref<AudioClip>(i.other.get()));
        i.source->Play();
        i.rig.Run(0.1f);
        c.use(i);
        EXPECT_EQ(i.source->Clip().Get(), i.click.get());
        EXPECT_TRUE(i.source->IsPlaying());
        EXPECT_EQ(i.source->PlaybackSeconds(), 0.0);
        EXPECT_NEAR(i.rig.Level(), 0.2f, 1e-6f); // the other clip was cut off
    }
}

TEST(UIClickAudio, ARepeatedClickRestartsTheSoundAndControlsMadeLaterStaySilent) {
    Interface i;
    i.toggle->SetIsOn(false);
    // Only 0.1 s of the 0.3 s click has passed, so the second use comes while it still sounds. It
    // must go back to 0 on the same source, leaving one sound playing instead of two.
    i.rig.Run(0.1f);
    i.toggle->SetIsOn(true);
    EXPECT_EQ(i.source->PlaybackSeconds(), 0.0);
    EXPECT_EQ(i.rig.mixer.PlayingCount(), 1u);

    // Silence first, so that a playing source afterwards could only be the late button's doing.
    i.source->Stop();
    auto& late = i.rig.scene.CreateObject("Late").AddComponent<ui::Button>();
    late.Press();
    EXPECT_FALSE(i.source->IsPlaying());
}

} // namespace
} // namespace rk::test
