/*
 * Tests a collection of actions that interface events can call: playing clips, setting fade
 * targets, switching objects and components, controlling the pointer and copying templates. The
 * actions act at once, so the results are read straight after the call without running a frame.
 * Some work on lists held by the component and others on the reference passed in, and the null
 * references tried here are skipped.
 */
#include "SettingsUiTestKit.h"

#include "platform/audio/AudioModule.h"
#include "platform/data/ContentLibrary.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "settings_ui/UIColorController.h"
#include "settings_ui/UIMain.h"
#include "support/TestTypes.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(UIMain, PlayClipOverlapsOneShotsOnItsOwnSource) {
    SettingsUiScene s;
    auto& o = s.Create("Actions");
    auto& source = o.AddComponent<AudioSource>();
    auto& actions = o.AddComponent<UIMain>();
    AudioClip click("Click", 1, std::vector<float>(48000, 0.25f));
    Mixer& mixer = s.E().GetModule<AudioModule>()->GetMixer();
    // Counting from the current number keeps the test independent of anything the engine may
    // already be playing.
    const size_t before = mixer.PlayingCount();
    actions.PlayClip(Ref<AudioClip>(&click));
    actions.PlayClip(Ref<AudioClip>(&click));
    EXPECT_EQ(mixer.PlayingCount(), before + 2);
    EXPECT_FALSE(source.IsPlaying()); // one-shots, not the source's own clip
    actions.PlayClip(nullptr);
    EXPECT_EQ(mixer.PlayingCount(), before + 2);
    // The clip is declared after the scene and so is destroyed before the mixer; the source is
    // stopped while the clip still exists.
    source.Stop();
}

TEST(UIMain, FadeTargetsAreClampedAndObjectsSwitched) {
    SettingsUiScene s;
    auto& actions = s.Create("Actions").AddComponent<UIMain>();
    auto& widgetObject = s.Create("Widget");
    widgetObject.AddComponent<ui::Image>();
    auto& widget = widgetObject.AddComponent<UIColorController>();
    actions.colorControllers = {Ref<UIColorController>(&widget)};
    auto& a = s.Create("A");
    auto& b = s.Create("B");
    actions.uiToActive = {Ref<SceneObject>(&a), Ref<SceneObject>(&b)};

    struct Case {
        float alpha, stored;
    };
    // Targets outside 0 to 1 are clamped: 2 is stored as 1 and -3 as 0.
    for (auto c : {Case{2, 1}, Case{-3, 0}, Case{0.25f, 0.25f}}) {
        actions.SetAlphaUIColorControllers(c.alpha);
        EXPECT_FLOAT_EQ(widget.currentColorAlpha, c.stored);
    }
    actions.UIArrayToActive(false);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    // Only the object passed in is shown. The array call further down then has to bring back B
    // while leaving A, hidden again by then, active too.
    actions.ShowObject(Ref<SceneObject>(&a));
    EXPECT_TRUE(a.ActiveSelf());
    actions.HideObject(Ref<SceneObject>(&a));
    EXPECT_FALSE(a.ActiveSelf());
    actions.UIArrayToActive(true);
    EXPECT_TRUE(a.ActiveSelf() && b.ActiveSelf());
}

TEST(UIMain, ComponentsAreSwitchedOffAndOn) {
    SettingsUiScene s;
    auto& actions = s.Create("Actions").AddComponent<UIMain>();
    auto& target = s.Create("Target").AddComponent<Recorder>();
    actions.DisableComponent(Ref<Component>(&target));
    EXPECT_FALSE(target.Enabled());
    actions.EnableComponent(Ref<Component>(&target));
    EXPECT_TRUE(target.Enabled());
    // This passes if the call returns without using the null reference.
    actions.DisableComponent(nullptr); // a missing reference is skipped
}

TEST(UIMain, PointerVisibilityIsSetBeforeItsLock) {
    struct Case {
        const char* name;
        bool show, locked;
    };
    // All four combinations are tried because visibility and lock are independent settings, and
    // setting one must not overwrite the other. A hidden but free pointer and a visible but locked
    // one are the cases that would show it.
    for (auto c : {Case{"show free", true, false}, Case{"show locked", true, true}, Case{"hide locked", false, true},
                   Case{"hide free", false, false}}) {
        SCOPED_TRACE(c.name);
        SettingsUiScene s;
        auto& actions = s.Create("Actions").AddComponent<UIMain>();
        if (c.show) actions.ShowCursor(c.locked);
        else actions.HideCursor(c.locked);
        // The input is fetched through the component, so it belongs to the same engine that the
        // action changed.
        Input& input = GetInput(actions);
        EXPECT_EQ(input.PointerVisible(), c.show);
        EXPECT_EQ(input.PointerLocked(), c.locked);
    }
}

TEST(UIMain, InstansateCopiesATemplateAtItsOwnPose) {
    SettingsUiScene s;
    auto& actions = s.Create("Actions").AddComponent<UIMain>();
    // The count before copying doubles as the index of the copy, since a new root is added at the
    // end.
    const size_t roots = s.S().RootCount();
    actions.Instansate(&s.E().Content().Template("Crate"));
    actions.Instansate(nullptr); // nothing to copy: skipped
    // One extra root after two calls shows that the null template added nothing. The check stops
    // the test because Root(roots) would have no object to return otherwise.
    ASSERT_EQ(s.S().RootCount(), roots + 1);
    SceneObject& copy = s.S().Root(roots);
    EXPECT_EQ(copy.Name(), "Crate");
    ASSERT_TRUE(copy.FindChild("Lid"));
    // The child's height of 1 comes from the template, so the copy keeps the authored pose.
    EXPECT_FLOAT_EQ(copy.FindChild("Lid")->Position().y, 1);
    EXPECT_TRUE(copy.ActiveInHierarchy());
}

} // namespace
} // namespace rk::test
