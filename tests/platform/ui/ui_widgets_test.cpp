/*
 * Simulated pointer, key and text input is fed to widgets built in code, and their callbacks,
 * colours and layout are checked. Each case builds its own Screen, so no focus, hover or open list
 * carries over. Input enters through UiSystem, reaches a widget, and the widget's listener records
 * it in a local counter or vector that is compared at the end. Geometry, tints and drawn alpha are
 * read after UpdateLayout or BuildDrawList, which bring them up to date with the last input. Fades
 * advance with the scene's steps, so those tests step the engine before they look at the alpha.
 */
#include "UiTestKit.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rk::test {
namespace {

using namespace rk::ui;

/// A 1280 × 720 window showing a canvas of the same reference size (one unit per pixel).
struct Screen {
    // The order of these members matters: each initialiser uses one declared above it. The UI
    // system needs the scene, the canvas is made in that scene, and root points at the canvas's
    // object.
    TestScene ts;
    UiSystem& ui = EnsureUi(ts);
    // With the reference size equal to the window, an anchor of {0.5, 0.5} and no offset lands on
    // pixel (640, 360), the point most tests click.
    Canvas& canvas = MakeCanvas(ts.GetScene(), "Canvas", {1280, 720});
    SceneObject* root = &canvas.Owner();

    Scene& S() { return ts.GetScene(); }
    static Vec2 Centre(const SceneObject& o) { return o.GetComponent<RectTransform>()->ScreenRect().Center(); }
};

TEST(UiPointer, ClickOnButtonFiresAndFadedButtonFollowsTheHiddenRule) {
    struct Case {
        const char* name;
        float fadedTo;
        bool applyRule;
        int expectedClicks;
    };
    // The threshold is 0.05: 0.06 still takes the click and 0.02 does not. The last case fades to
    // 0 without applying the rule, and the click still arrives.
    for (const Case c :
         {Case{"shown", 1.0f, true, 1}, Case{"just above the threshold", 0.06f, true, 1}, Case{"below the threshold", 0.02f, true, 0},
          Case{"faded out, rule not applied: alpha alone decides nothing", 0.0f, false, 1}}) {
        SCOPED_TRACE(c.name);
        Screen s;
        Button& button = MakeButton(s.S(), "Play", s.root, {0.5f, 0.5f}, {0, 0}, {200, 80}, "Play");
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        Image& image = *button.Owner().GetComponent<Image>();
        // The fade runs on the tween library over real frames, as the game's fades do.
        FadeAlpha(s.ts.GetEngine().Tweens(), image, c.fadedTo, 0.2f).SetEase(Ease::Linear);
        // The steps have to outlast the 0.2 s fade; the check below stops the case if the alpha
        // has not reached its target.
        s.ts.Step(15);
        ASSERT_NEAR(image.Alpha(), c.fadedTo, 1e-5);
        // The fade changes the colour's alpha and nothing else. Whether the button takes clicks
        // changes in this separate call, which has to come after the fade to see its final alpha.
        if (c.applyRule) ApplyHiddenRule(button, image.Alpha());

        s.ui.Click({640, 360});
        EXPECT_EQ(clicks, c.expectedClicks);
        // A faded button keeps drawing at its alpha, in its normal tint.
        EXPECT_FLOAT_EQ(image.Tint().a, 1.0f);
    }
}

TEST(UiPointer, HiddenRuleThresholdIsStrict) {
    struct Case {
        float alpha;
        bool shown;
    };
    // An alpha of exactly 0.05 counts as hidden, while 0.0501 is already shown.
    for (const Case c : {Case{0.0f, false}, Case{0.05f, false}, Case{0.0501f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.alpha);
        EXPECT_EQ(ShownAt(c.alpha), c.shown);
    }
}

TEST(UiPointer, ClickNeedsPressAndReleaseOnTheSameEnabledButton) {
    Screen s;
    Button& a = MakeButton(s.S(), "A", s.root, {0, 0}, {100, 100}, {200, 80}, "A");
    Button& b = MakeButton(s.S(), "B", s.root, {0, 0}, {400, 100}, {200, 80}, "B");
    // Both listeners write to one list, so a click that reached the wrong button would show up as
    // well as a missing one.
    std::vector<std::string> clicked;
    a.onClick.AddListener([&] { clicked.push_back("A"); });
    b.onClick.AddListener([&] { clicked.push_back("B"); });
    s.ui.Click({50, 50}); // beside both
    s.ui.PointerDown({100, 100}); // press on A, release on B: no click
    s.ui.PointerUp({400, 100});
    a.interactable = false; // not interactable: no click
    s.ui.Click({100, 100});
    a.interactable = true;
    s.ui.Click({100, 100});
    // The single "A" comes from the last click. The click beside both, the press and release on
    // different buttons, and the click while A was not interactable each leave nothing.
    EXPECT_EQ(clicked, (std::vector<std::string>{"A"}));
}

TEST(UiPointer, GroupsDecideInteractionAndRaycastsOfTheirBranch) {
    struct Case {
        const char* name;
        bool interactable, blocks;
        const char* expected;
    };
    // Both buttons share one centre and size, so the group alone decides who gets the click. A
    // group that is not interactable still blocks, so the click is swallowed and neither button
    // fires. A group that does not block lets it through to the back button, though the front one
    // is interactable.
    for (const Case c :
         {Case{"normal", true, true, "front"}, Case{"not interactable", false, true, ""}, Case{"passes raycasts", true, false, "back"}}) {
        SCOPED_TRACE(c.name);
        Screen s;
        std::string clicked;
        Button& back = MakeButton(s.S(), "Back", s.root, {0.5f, 0.5f}, {0, 0}, {300, 100}, "Back");
        back.onClick.AddListener([&] { clicked = "back"; });
        // The panel is made after the back button under the same parent, so its whole branch lies
        // on top.
        RectTransform& panel = MakeStretched(s.S(), "Dialog", s.root);
        CanvasGroup& group = panel.Owner().AddComponent<CanvasGroup>();
        group.interactable = c.interactable;
        group.blocksRaycasts = c.blocks;
        group.alpha = 0.5f;
        Button& front = MakeButton(s.S(), "Front", &panel.Owner(), {0.5f, 0.5f}, {0, 0}, {300, 100}, "Front");
        front.onClick.AddListener([&] { clicked = "front"; });
        s.ui.Click({640, 360});
        EXPECT_EQ(clicked, c.expected);
        s.ui.BuildDrawList();
        // The group's alpha of 0.5 multiplies the button's own. When the group is not interactable
        // the button also takes its disabled tint, which brings a second factor of 0.5: 0.5 * 0.5
        // = 0.25.
        EXPECT_FLOAT_EQ(front.Owner().GetComponent<Image>()->DrawnAlpha(), c.interactable ? 0.5f : 0.5f * 0.5f);
    }
}

TEST(UiPointer, ButtonTintFollowsItsState) {
    Screen s;
    Button& button = MakeButton(s.S(), "Play", s.root, {0.5f, 0.5f}, {0, 0}, {200, 80}, "Play");
    Image& image = *button.Owner().GetComponent<Image>();
    // The layout pass comes first so that the tint read reflects the input sent just before.
    const auto tint = [&] {
        s.ui.UpdateLayout();
        return image.Tint();
    };
    EXPECT_EQ(tint(), button.colors.normalColor);
    s.ui.PointerMove({640, 360});
    EXPECT_EQ(tint(), button.colors.highlightedColor);
    s.ui.PointerDown({640, 360});
    EXPECT_EQ(tint(), button.colors.pressedColor);
    // After the release the pointer is still over the button, so it has to move away before the
    // normal colour can return.
    s.ui.PointerUp({640, 360});
    s.ui.PointerMove({10, 10});
    EXPECT_EQ(tint(), button.colors.normalColor);
    button.interactable = false;
    EXPECT_EQ(tint(), button.colors.disabledColor);
    // The tint multiplies the colour: a fade of the colour keeps the state's tint and back.
    image.SetAlpha(0.5f);
    // The drawn alpha is the image's own 0.5 times the alpha of the disabled tint, worked out
    // again for this draw list.
    s.ui.BuildDrawList();
    EXPECT_FLOAT_EQ(image.DrawnAlpha(), 0.5f * button.colors.disabledColor.a);
}

TEST(UiPointer, CanvasesSortAndADisabledCanvasTakesNothing) {
    Screen s;
    int back = 0, front = 0;
    MakeButton(s.S(), "Back", s.root, {0.5f, 0.5f}, {0, 0}, {200, 80}, "Back").onClick.AddListener([&] { ++back; });
    // The popup has sort order 10, and its button covers the same spot as the first one.
    Canvas& popup = MakeCanvas(s.S(), "Popup", {1280, 720}, 10);
    MakeButton(s.S(), "Front", &popup.Owner(), {0.5f, 0.5f}, {0, 0}, {200, 80}, "Front").onClick.AddListener([&] { ++front; });
    s.canvas.sortOrder = 20; // the first canvas now draws on top and takes the click
    s.ui.Click({640, 360});
    s.canvas.sortOrder = 0;
    s.ui.Click({640, 360});
    popup.SetEnabled(false); // hidden: its button neither draws nor takes clicks
    s.ui.Click({640, 360});
    // Traced click by click: order 20 against 10 gives the back button, 0 against 10 gives the
    // front one, and with the popup disabled the back one is hit again. That makes 2 and 1.
    EXPECT_EQ(back, 2);
    EXPECT_EQ(front, 1);
}

TEST(UiPointer, TextCatchesThePointerUntilFadedBelowTheThreshold) {
    Screen s;
    Button& button = MakeButton(s.S(), "Buy", s.root, {0.5f, 0.5f}, {0, 0}, {300, 100}, "Buy");
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // A caption drawn over the button (a sibling after it, so on top), catching the pointer.
    Text& caption = MakeText(s.S(), "Caption", s.root, {0.5f, 0.5f}, {0, 0}, {300, 100}, "Sale!", 30, {1, 1, 1, 1});
    // The caption has no click handler, yet it stops the pointer, so the button beneath gets
    // nothing.
    s.ui.Click({640, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(s.ui.GraphicAt({640, 360}), &caption);
    EXPECT_TRUE(caption.CatchesPointer());

    FadeAlpha(s.ts.GetEngine().Tweens(), caption, 0.03f, 0.1f);
    s.ts.Step(10);
    // The rule works on a text as it does on a button. At 0.03, below 0.05, the caption stops
    // catching the pointer and the next click falls through to the button.
    ApplyHiddenRule(caption, caption.Alpha());
    EXPECT_FALSE(caption.CatchesPointer());
    s.ui.Click({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST(UiControls, ToggleFlipsOnClickAndRaisesItsChange) {
    Screen s;
    Image& box = MakeImage(s.S(), "Sound", s.root, {0.5f, 0.5f}, {0, 0}, {60, 60}, {1, 1, 1, 1});
    Toggle& toggle = box.Owner().AddComponent<Toggle>();
    Image& check = MakeImage(s.S(), "Check", &box.Owner(), {0.5f, 0.5f}, {0, 0}, {40, 40}, {0, 0, 0, 1});
    // The mark covers the point that is clicked. With its raycast off, the pointer meets the box
    // that carries the toggle.
    check.raycastTarget = false;
    toggle.graphic = Ref<Graphic>(&check);
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    s.ui.Click({640, 360});
    s.ui.Click({640, 360});
    toggle.SetIsOn(true); // already on: nothing
    toggle.SetIsOn(false);
    // The toggle starts on, so the first click reports false and the second true. Setting the
    // value it already has adds no entry; setting it to false from code is reported like a click.
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
    s.ui.BuildDrawList();
    EXPECT_FLOAT_EQ(check.DrawnAlpha(), 0.0f); // the check mark shows only while on
}

TEST(UiControls, SliderFollowsDragsAndKeysAndRaisesItsValue) {
    Screen s;
    s.canvas.navigation = true;
    Image& track = MakeImage(s.S(), "Volume", s.root, {0, 0}, {100, 100}, {400, 40}, {0.3f, 0.3f, 0.3f, 1});
    // With the pivot in the corner the track spans x from 100 to 500, so a press at 200 gives (200
    // - 100) / 400 = 0.25.
    track.Owner().GetComponent<RectTransform>()->pivot = {0, 0};
    Slider& slider = track.Owner().AddComponent<Slider>();
    // The slider sizes this child to show its value. Its image ignores raycasts, so a press over
    // the filled part meets the track.
    RectTransform& fill = MakeStretched(s.S(), "Fill", &track.Owner());
    fill.Owner().AddComponent<Image>().raycastTarget = false;
    slider.fillRect = Ref<RectTransform>(&fill);
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });

    s.ui.PointerDown({200, 120}); // a quarter along
    s.ui.PointerMove({700, 120}); // dragged past the end: clamped to the maximum
    s.ui.PointerUp({700, 120});
    // The press and the drag raise one change each. The release happens where the drag ended, so
    // it adds none.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(values[1], 1.0f);
    s.ui.PressKey(KeyCode::LeftArrow); // focused by the press: a tenth of the range down
    EXPECT_NEAR(slider.Value(), 0.9f, 1e-5);
    // The fill gets its new width in the layout pass: 0.9 of 400 is 360.
    s.ui.UpdateLayout();
    EXPECT_NEAR(fill.ScreenRect().width, 0.9f * 400, 1e-3);
    // The range grows to 10 before the value is set, so 3.4 lies inside it and the whole-number
    // rule alone turns it into 3.
    slider.wholeNumbers = true;
    slider.maxValue = 10;
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.Value(), 3);
}

TEST(UiControls, ALongLineScrollsInsideItsField) {
    Screen s;
    Image& back = MakeImage(s.S(), "Name", s.root, {0.5f, 0.5f}, {0, 0}, {200, 50}, {1, 1, 1, 1});
    InputField& field = back.Owner().AddComponent<InputField>();
    Text& shown = MakeText(s.S(), "Text", &back.Owner(), {0.5f, 0.5f}, {0, 0}, {180, 50}, "", 24, {0, 0, 0, 1});
    shown.raycastTarget = false;
    field.textComponent = Ref<Text>(&shown);
    s.ui.Click({640, 360});
    s.ui.TypeText("Александр Сергеевич Пушкин");
    // Checks that every text vertex lies within the field's text rectangle. It returns the number
    // of vertices, not letters, so that an empty draw list cannot pass for text that fits.
    const auto inside = [&] {
        s.ui.BuildDrawList();
        s.ui.BuildDrawList(); // the scroll follows the caret of the previous layout
        const UiRect r = shown.ScreenRect();
        int glyphs = 0;
        for (const UiVertex& v : s.ui.DrawList().Vertices()) {
            // Vertices that are not text are skipped: the background is 200 units wide and would
            // fail the bounds of the 180 unit text.
            if (v.textMode < 0.5f) continue;
            ++glyphs;
            EXPECT_GE(v.x, r.x - 1e-3);
            EXPECT_LE(v.x, r.Right() + 1e-3);
        }
        return glyphs;
    };
    EXPECT_GT(inside(), 0);
    EXPECT_GT(shown.Scroll(), 0); // the end is shown, where the caret is
    // Home takes the caret back to the start, and the scroll must follow it to 0.
    s.ui.PressKey(KeyCode::Home);
    EXPECT_GT(inside(), 0);
    EXPECT_FLOAT_EQ(shown.Scroll(), 0);
}

TEST(UiControls, DropdownOpensAListAndAChoiceRaisesItsIndex) {
    Screen s;
    Image& back = MakeImage(s.S(), "Quality", s.root, {0, 0}, {100, 100}, {300, 50}, {1, 1, 1, 1});
    // With the pivot in the corner the dropdown covers x from 100 to 400 and y from 100 to 150.
    back.Owner().GetComponent<RectTransform>()->pivot = {0, 0};
    Dropdown& dropdown = back.Owner().AddComponent<Dropdown>();
    Text& caption = MakeText(s.S(), "Label", &back.Owner(), {0, 0}, {10, 0}, {280, 50}, "", 24, {0, 0, 0, 1});
    caption.Owner().GetComponent<RectTransform>()->pivot = {0, 0};
    dropdown.captionText = Ref<Text>(&caption);
    dropdown.ClearOptions();
    dropdown.AddOptions({"Low", "Medium", "High"});
    std::vector<int> chosen;
    dropdown.onValueChanged.AddListener([&](int index) { chosen.push_back(index); });
    EXPECT_EQ(caption.text, "Low");

    s.ui.Click({250, 125});
    ASSERT_TRUE(dropdown.IsExpanded());
    SceneObject* high = dropdown.ListItem(2);
    ASSERT_NE(high, nullptr);
    // The rows appear when the list opens, so they need a layout pass before their rectangles can
    // be read.
    s.ui.UpdateLayout();
    const UiRect item = high->GetComponent<RectTransform>()->ScreenRect();
    // The dropdown ends at y = 150 and each row is 50 high, so the row with index 2 starts at 150
    // + 100 = 250.
    EXPECT_NEAR(item.y, 150 + 2 * 50, 0.01); // the list opens below, one row per option
    s.ui.Click(item.Center());
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(caption.text, "High");

    // A click beside the open list closes it without a change; choosing the same option again
    // raises nothing.
    s.ui.Click({250, 125});
    s.ui.Click({1200, 700});
    EXPECT_FALSE(dropdown.IsExpanded());
    s.ui.Click({250, 125});
    s.ui.UpdateLayout();
    s.ui.Click(dropdown.ListItem(2)->GetComponent<RectTransform>()->ScreenRect().Center());
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    dropdown.SetValue(7); // clamped to the last option, already chosen
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    // A change made from code raises the event too, as long as the index really differs.
    dropdown.SetValue(0);
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
}

TEST(UiControls, TypingIntoAnInputFieldAndSubmittingIt) {
    Screen s;
    Image& back = MakeImage(s.S(), "Name", s.root, {0.5f, 0.5f}, {0, 0}, {400, 60}, {1, 1, 1, 1});
    InputField& field = back.Owner().AddComponent<InputField>();
    Text& shown = MakeText(s.S(), "Text", &back.Owner(), {0.5f, 0.5f}, {0, 0}, {380, 60}, "", 28, {0, 0, 0, 1});
    shown.raycastTarget = false;
    field.textComponent = Ref<Text>(&shown);
    // The limit counts code points, not bytes: "ЁBoris" has 6, so two letters of the next word
    // still fit.
    field.characterLimit = 8;
    std::vector<std::string> changes, submits, ends;
    field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field.onSubmit.AddListener([&](const std::string& t) { submits.push_back(t); });
    field.onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });

    s.ui.Click({640, 360});
    ASSERT_TRUE(field.IsFocused());
    s.ui.TypeText("Bob");
    s.ui.PressKey(KeyCode::Backspace);
    s.ui.TypeText("ris");
    s.ui.PressKey(KeyCode::Home);
    s.ui.TypeText("Ё");
    s.ui.PressKey(KeyCode::End);
    s.ui.TypeText("Иванов"); // cut at the limit of 8 code points
    s.ui.TypeText("x"); // full: nothing more goes in
    EXPECT_EQ(field.text, "ЁBorisИв");
    // Each TypeText call raises one change for its whole string, not one per letter. The "x" typed
    // into the full field changes nothing and raises nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"Bob", "Bo", "Boris", "ЁBoris", "ЁBorisИв"}));
    s.ui.PressKey(KeyCode::Return);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(submits, (std::vector<std::string>{field.text}));
    EXPECT_EQ(ends, (std::vector<std::string>{field.text}));
    // The visible text is compared after a frame has run, not straight after the key.
    s.ts.Step();
    EXPECT_EQ(shown.text, field.text);

    // Escape ends an edit and restores the text it began with; a click elsewhere ends one too.
    s.ui.Click({640, 360});
    // This key combination selects the whole text, so "Anna" replaces it instead of being
    // inserted.
    s.ui.PressKey(KeyCode::A, false, true);
    s.ui.TypeText("Anna");
    EXPECT_EQ(field.text, "Anna");
    s.ui.PressKey(KeyCode::Escape);
    EXPECT_EQ(field.text, "ЁBorisИв");
    s.ui.Click({640, 360});
    s.ui.PressKey(KeyCode::End);
    s.ui.PressKey(KeyCode::Backspace);
    s.ui.Click({10, 10});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(submits.size(), 1u);
    // Three edits ended: by Return, by Escape with the old text restored, and by a click elsewhere
    // that kept the deletion of the last letter. Submitting belongs to Return alone, so its count
    // stays at 1.
    EXPECT_EQ(ends, (std::vector<std::string>{"ЁBorisИв", "ЁBorisИв", "ЁBorisИ"}));
}

} // namespace
} // namespace rk::test
