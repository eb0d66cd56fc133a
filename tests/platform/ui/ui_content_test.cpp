/*
 * Drives the widgets through their input paths and checks what reaches the listeners. Many cases
 * start from Fixture, which loads one authored scene into a headless engine and finds objects by
 * path; the others build a bare scene in code. Input arrives as direct calls on UiSystem, as an
 * InputScript that InputModule replays frame by frame, or as SDL finger events handed to UiModule.
 * Wired widgets report into the Counter on /Score, whose total keeps growing within a test, so a
 * later expected total includes the earlier clicks.
 */
#include "UiTestKit.h"

#include "platform/data/ContentError.h"
#include "platform/input/InputScript.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/PerformanceOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "support/TestTypes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace rk::test {
namespace {

using namespace rk::ui;

/// The fixture interface (tests/fixtures/ui/scenes/UiFixture.json), loaded headless.
struct Fixture {
    TestScene ts{TestSceneOptions{UiFixtureDir()}};
    Fixture() {
        // The interface types must be registered before the scene file names them, so this comes
        // ahead of Load.
        EnsureUi(ts);
        const auto error = ts.Load("UiFixture");
        // Fatal ASSERT_ macros cannot be used in a constructor, so a failed load is only recorded
        // and the test body still runs.
        EXPECT_FALSE(error) << *error;
    }
    // Asked afresh at each call rather than stored, so it follows the active scene after another
    // Load.
    UiSystem& Ui() { return *UiSystem::Of(ts.GetScene()); }
    // The path must exist: FindObject gives null for an unknown one, and the result is
    // dereferenced here.
    SceneObject& Object(const char* path) { return *ts.GetScene().FindObject(path); }
    // Runs layout first, so the point matches the widget's current rectangle in screen pixels. The
    // object needs a RectTransform.
    Vec2 Centre(const char* path) {
        Ui().UpdateLayout();
        return Object(path).GetComponent<RectTransform>()->ScreenRect().Center();
    }
    Counter& Score() { return *Object("/Score").GetComponent<Counter>(); }
};

// The listeners add different amounts, so the total tells which of them fired: Play adds 1, PlayRu
// adds 10, and the dropdown adds the chosen index 3, which gives 14.
TEST(UiContent, AuthoredWidgetsCallTheirWiredListeners) {
    Fixture f;
    f.ts.Step();
    f.Ui().Click(f.Centre("/Canvas/Play"));
    f.Ui().Click(f.Centre("/Canvas/PlayRu"));
    EXPECT_EQ(f.Score().total, 1 + 10);

    // The dropdown's authored value shows in its caption; choosing passes the index.
    auto& quality = *f.Object("/Canvas/Quality").GetComponent<Dropdown>();
    EXPECT_EQ(f.Object("/Canvas/Quality/Label").GetComponent<Text>()->text, "Medium");
    f.Ui().Click(f.Centre("/Canvas/Quality"));
    // The click has just opened the list, so its items need a layout pass before their rectangles
    // can be aimed at.
    f.Ui().UpdateLayout();
    f.Ui().Click(quality.ListItem(3)->GetComponent<RectTransform>()->ScreenRect().Center());
    EXPECT_EQ(f.Score().total, 11 + 3);
    EXPECT_EQ(f.Object("/Canvas/Quality/Label").GetComponent<Text>()->text, "Ультра");

    auto& name = *f.Object("/Canvas/Name").GetComponent<InputField>();
    // Typed text goes to the focused field, so the click has to come first; Return then submits
    // the text to the listener that fills lastText.
    f.Ui().Click(f.Centre("/Canvas/Name"));
    f.Ui().TypeText("Алиса");
    f.Ui().PressKey(KeyCode::Return);
    EXPECT_EQ(f.Score().lastText, "Алиса");
    EXPECT_EQ(name.text, "Алиса");
    f.ts.Step();
    EXPECT_FALSE(f.Object("/Canvas/Name/Placeholder").GetComponent<Text>()->Enabled());
}

// Loads the same scene again over a live edit and then over an open list. The paths stay the same,
// so the new widgets can be looked up under the old names to see that no state came across.
TEST(UiContent, AnEditAndAnOpenListEndWithTheirScene) {
    Fixture f;
    f.Ui().Click(f.Centre("/Canvas/Name"));
    f.Ui().TypeText("Ян");
    ASSERT_TRUE(f.Object("/Canvas/Name").GetComponent<InputField>()->IsFocused());
    ASSERT_FALSE(f.ts.Load("UiFixture"));
    f.ts.Step();
    EXPECT_EQ(f.Object("/Canvas/Name").GetComponent<InputField>()->text, "");
    EXPECT_EQ(f.Ui().Selected(), nullptr);

    f.Object("/Canvas/Quality").GetComponent<Dropdown>()->Show();
    // The open list is a root object beside the canvas, not a child of the dropdown, so its
    // removal is checked separately from the dropdown's own state.
    ASSERT_NE(f.ts.GetScene().FindObject("/Quality List"), nullptr);
    ASSERT_FALSE(f.ts.Load("UiFixture"));
    f.ts.Step();
    EXPECT_EQ(f.ts.GetScene().FindObject("/Quality List"), nullptr);
    EXPECT_FALSE(f.Object("/Canvas/Quality").GetComponent<Dropdown>()->IsExpanded());
}

TEST(UiContent, AuthoredSpritesAreBuiltInOrFilesAndUnknownOnesAreRefused) {
    Fixture f;
    EXPECT_EQ(f.Object("/Canvas/Cooldown").GetComponent<ui::Image>()->sprite, Sprite::Builtin("Circle"));

    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "scenes");
    // The index names the scene and the file under scenes/ holds it, so Load gets as far as the
    // faulty field before it fails.
    std::ofstream(dir.File("scenes.json")) << R"({"scenes": ["Bad"]})";
    std::ofstream(dir.File("scenes/Bad.json"))
        << R"({"objects": [{"name": "Icon", "components": [{"type": "Image", "sprite": "sprite:Nowhere"}]}]})";
    TestScene ts{TestSceneOptions{dir.Path().string()}};
    EnsureUi(ts);
    const auto error = ts.Load("Bad");
    ASSERT_TRUE(error);
    // The message must give the place (object path, component and field) as well as the cause. The
    // sprite: prefix is not part of the name it reports.
    EXPECT_NE(error->find("/Icon Image.sprite"), std::string::npos) << *error;
    EXPECT_NE(error->find("no sprite named Nowhere"), std::string::npos) << *error;
}

TEST(UiContent, SpritesLoadFromPngFiles) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "sprites");
    // A 2 × 1 PNG: one red and one half-transparent blue pixel.
    rk::Image picture(2, 1);
    const std::uint8_t pixels[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    std::copy(pixels, pixels + 8, picture.Data());
    // A false result means success, as with Load. The sprites folder has to exist before the file
    // is written.
    ASSERT_FALSE(picture.SavePng(dir.File("sprites/Dot.png")));
    std::string error;
    const Sprite* dot = Sprite::Named(dir.Path().string(), "Dot", error);
    ASSERT_NE(dot, nullptr) << error;
    EXPECT_EQ(dot->Width(), 2);
    EXPECT_EQ(dot->Height(), 1);
    // Colour and alpha must both survive the round trip. The blue pixel stays 0, 0, 255, 128;
    // premultiplied by its alpha it would read 0, 0, 128, 128.
    EXPECT_EQ(std::vector<std::uint8_t>(dot->Pixels().begin(), dot->Pixels().end()), std::vector<std::uint8_t>(pixels, pixels + 8));
    EXPECT_EQ(Sprite::Named(dir.Path().string(), "Dot", error), dot); // loaded once, kept

    // This file exists but holds plain text, so the failure comes from decoding and not from a
    // missing file.
    std::ofstream(dir.File("sprites/Broken.png")) << "not a picture";
    EXPECT_EQ(Sprite::Named(dir.Path().string(), "Broken", error), nullptr);
    EXPECT_NE(error.find("Broken.png: cannot decode the picture"), std::string::npos) << error;
    EXPECT_EQ(Sprite::Named(dir.Path().string(), "../Dot", error), nullptr);
}

TEST(UiInput, FramesOfPointerInputClickThroughTheInputModule) {
    Fixture f;
    const Vec2 play = f.Centre("/Canvas/Play");
    InputScript script;
    // held stays true for as long as the button is down, while down and up mark only the frame in
    // which it changes.
    const auto frame = [&](bool held, bool down, bool up) {
        InputFrame fr;
        fr.dt = 0.02f;
        fr.state.pointer = play;
        fr.state.held[static_cast<size_t>(KeyCode::Mouse0)] = held;
        fr.state.down[static_cast<size_t>(KeyCode::Mouse0)] = down;
        fr.state.up[static_cast<size_t>(KeyCode::Mouse0)] = up;
        return fr;
    };
    // The frames are idle, press, hold, release and press again. The click completes at the
    // release in the fourth frame, so all five give a total of 1.
    script.Append(frame(false, false, false));
    script.Append(frame(true, true, false));
    script.Append(frame(true, false, false));
    script.Append(frame(false, false, true));
    script.Append(frame(true, true, false)); // pressed, not released: no second click
    f.ts.GetEngine().GetModule<InputModule>()->PlayScript(script);
    f.ts.Step(5);
    EXPECT_EQ(f.Score().total, 1);
}

// Walks the focus through the fixture's controls by key alone. Each step starts from where the
// previous one left the focus, so the order of the key presses matters.
TEST(UiInput, KeyboardMovesAVisibleFocusAndSubmits) {
    Fixture f;
    UiSystem& ui = f.Ui();
    EXPECT_FALSE(ui.FocusVisible());
    ui.PressKey(KeyCode::DownArrow); // nothing focused: the canvas's first control
    ASSERT_NE(ui.Selected(), nullptr);
    EXPECT_EQ(&ui.Selected()->Owner(), &f.Object("/Canvas/Play"));
    EXPECT_TRUE(ui.FocusVisible());
    ui.PressKey(KeyCode::RightArrow);
    EXPECT_EQ(&ui.Selected()->Owner(), &f.Object("/Canvas/PlayRu"));
    ui.PressKey(KeyCode::Return);
    // Exactly 10 shows that the arrows only moved the focus; had they pressed Play on the way, the
    // total would be 11.
    EXPECT_EQ(f.Score().total, 10);
    ui.PressKey(KeyCode::LeftArrow);
    ui.PressKey(KeyCode::DownArrow);
    EXPECT_EQ(&ui.Selected()->Owner(), &f.Object("/Canvas/Quality"));
    ui.PressKey(KeyCode::GamepadSouth); // opens the list, focus on the chosen item
    auto& quality = *f.Object("/Canvas/Quality").GetComponent<Dropdown>();
    ASSERT_TRUE(quality.IsExpanded());
    // The list opens with the focus on the current item, index 1, so one step down and Return
    // choose index 2.
    ui.PressKey(KeyCode::DownArrow);
    ui.PressKey(KeyCode::Return);
    EXPECT_FALSE(quality.IsExpanded());
    EXPECT_EQ(quality.Value(), 2);
    ui.PressKey(KeyCode::DownArrow);
    EXPECT_EQ(&ui.Selected()->Owner(), &f.Object("/Canvas/Sound"));
    ui.PressKey(KeyCode::Return);
    EXPECT_FALSE(f.Object("/Canvas/Sound").GetComponent<Toggle>()->IsOn());
    // Escape closes an open list without a change.
    ui.PressKey(KeyCode::UpArrow);
    // The up arrow has moved the focus from Sound back to Quality, so Return opens the list again.
    ui.PressKey(KeyCode::Return);
    ASSERT_TRUE(quality.IsExpanded());
    ui.PressKey(KeyCode::Escape);
    EXPECT_FALSE(quality.IsExpanded());
    EXPECT_EQ(quality.Value(), 2);
    // The focus frame is drawn: the geometry holds quads in the focus colour.
    ui.BuildDrawList();
    bool framed = false;
    for (const UiVertex& v : ui.DrawList().Vertices()) framed = framed || (v.r == 255 && v.g == 199 && v.b == 51);
    EXPECT_TRUE(framed);
}

// A canvas made in code this way does not take keyboard navigation, unlike the fixture's: the
// arrows select nothing and Return presses nothing.
TEST(UiInput, ArrowsLeaveAPlayCanvasAlone) {
    TestScene ts;
    UiSystem& ui = EnsureUi(ts);
    Canvas& canvas = MakeCanvas(ts.GetScene(), "Play", {1280, 720});
    Button& pause = MakeButton(ts.GetScene(), "Pause", &canvas.Owner(), {0.5f, 0.5f}, {0, 0}, {100, 100}, "II");
    int clicks = 0;
    pause.onClick.AddListener([&] { ++clicks; });
    ui.PressKey(KeyCode::UpArrow);
    ui.PressKey(KeyCode::Return);
    EXPECT_EQ(ui.Selected(), nullptr);
    // The button is centred on a 1280 × 720 screen, so its middle is at (640, 360). This click
    // accounts for the single count expected below.
    ui.Click({640, 360}); // a click focuses it, but the keys still do not press it
    ui.PressKey(KeyCode::Return);
    EXPECT_EQ(clicks, 1);
}

// The stick belongs to the pointer that pressed it, here 1, until that pointer is released. Its
// direction is the offset from the centre divided by the radius of 100 pixels, so 50 to the right
// gives 0.5.
TEST(UiInput, JoystickFollowsItsPointerWhileAnotherFingerPressesAButton) {
    Fixture f;
    UiSystem& ui = f.Ui();
    auto& stick = *f.Object("/Canvas/Stick").GetComponent<OnScreenJoystick>();
    const Vec2 centre = f.Centre("/Canvas/Stick");
    ui.PointerDown(centre + Vec2{50, 0}, 1); // a finger at half the radius, to the right
    EXPECT_NEAR(stick.Direction().x, 0.5f, 1e-4);
    EXPECT_NEAR(stick.Direction().y, 0.0f, 1e-4);
    // Screen y grows downward while the stick's y grows upward, so -300 comes out positive. Its
    // length, three times the radius, is clamped to 1.
    ui.PointerMove(centre + Vec2{0, -300}, 1); // far up the screen: full deflection forward
    EXPECT_NEAR(stick.Direction().x, 0.0f, 1e-4);
    EXPECT_NEAR(stick.Direction().y, 1.0f, 1e-4);
    ui.Click(f.Centre("/Canvas/Play"), 2); // a second finger presses a button meanwhile
    EXPECT_EQ(f.Score().total, 1);
    EXPECT_NEAR(stick.Direction().y, 1.0f, 1e-4);
    ui.UpdateLayout();
    // The knob stops at the rim, 100 pixels above the centre, although the finger is 300 away.
    EXPECT_NEAR(f.Object("/Canvas/Stick/Knob").GetComponent<RectTransform>()->ScreenRect().Center().y, centre.y - 100, 1e-3);
    ui.PointerUp(centre + Vec2{0, -300}, 1);
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
}

TEST(UiInput, FingersBeyondTheFirstBecomePointersOfTheirOwn) {
    Fixture f;
    auto& module = *f.ts.GetEngine().GetModule<UiModule>();
    auto& stick = *f.Object("/Canvas/Stick").GetComponent<OnScreenJoystick>();
    const Vec2 centre = f.Centre("/Canvas/Stick");
    const Vec2 play = f.Centre("/Canvas/Play");
    const auto finger = [&](Uint32 type, SDL_FingerID id, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, so pixels are divided by the 1280
        // × 720 screen size.
        e.tfinger.x = at.x / 1280;
        e.tfinger.y = at.y / 720;
        module.HandleEvent(e);
    };
    // The first finger is the mouse of the frame's input (SDL reports it so): here, on the stick.
    InputFrame held;
    held.dt = 0.02f;
    held.state.pointer = centre + Vec2{90, 0};
    held.state.held[static_cast<size_t>(KeyCode::Mouse0)] = true;
    held.state.down[static_cast<size_t>(KeyCode::Mouse0)] = true;
    InputScript script;
    script.Append(held);
    // down belongs to the first frame only. held stays set in the next two, so the stick remains
    // gripped during the tap.
    held.state.down.reset();
    script.Append(held);
    script.Append(held);
    f.ts.GetEngine().GetModule<InputModule>()->PlayScript(script);
    // Finger 7 is the same touch as the scripted mouse press, at the same point. The stick reads
    // 90 / 100 = 0.9.
    finger(SDL_FINGERDOWN, 7, centre + Vec2{90, 0});
    f.ts.Step();
    EXPECT_NEAR(stick.Direction().x, 0.9f, 1e-4);
    // The tap's down and up are sent before separate steps, so the button sees the press in one
    // frame and the release in the next.
    finger(SDL_FINGERDOWN, 9, play); // a second finger taps the button meanwhile
    f.ts.Step();
    finger(SDL_FINGERUP, 9, play);
    f.ts.Step();
    EXPECT_EQ(f.Score().total, 1);
    EXPECT_NEAR(stick.Direction().x, 0.9f, 1e-4);
}

/// A debug panel in the style of the game's: a centred column of buttons.
class DebugPanel : public Component {
public:
    // Index of the last button pressed, or -1 for none.
    int pressed = -1;
    // The whole panel is declared again on each pass, and Button returns true in the pass that
    // presses it. Each Begin call needs its matching End in reverse order.
    void OnDebugOverlay() override {
        DebugGui& gui = GetDebugGui(*this);
        gui.BeginHorizontal(gui.ScreenWidth());
        // This space and the one after the column share the width left over, which keeps the
        // column in the middle.
        gui.FlexibleSpace();
        gui.BeginVertical(150);
        for (int i = 0; i < 3; ++i)
            if (gui.Button(i == 0 ? "Low" : i == 1 ? "Medium" : "High")) pressed = i;
        gui.EndVertical();
        gui.FlexibleSpace();
        gui.EndHorizontal();
    }
};

TEST(UiDebug, OverlayPassRunsHeadlessAndPressesLabelledButtons) {
    TestScene ts;
    EnsureUi(ts);
    auto& panel = ts.Create("Debug").AddComponent<DebugPanel>();
    DebugGui& gui = ts.GetEngine().GetModule<UiModule>()->Gui();
    gui.SetTracing(true);
    // The press is queued by label and taken when the panel declares that button, so it must be
    // set before the step. Medium is index 1.
    gui.PressNext("Medium");
    ts.Step();
    EXPECT_EQ(panel.pressed, 1);
    EXPECT_EQ(gui.Trace(),
              (std::vector<std::string>{"BeginHorizontal 1280", "FlexibleSpace", "BeginVertical 150", "Button Low", "Button Medium",
                                        "Button High", "EndVertical", "FlexibleSpace", "EndHorizontal"}));
    panel.pressed = -1;
    ts.Step();
    EXPECT_EQ(panel.pressed, -1); // a press counts once
}

// Sixty steps of 0.02 s cover 1.2 s of engine time, so the expected values follow from the given
// step and not from the machine: 1 / 0.02 = 50 frames per second and 20 ms per frame.
TEST(UiDebug, PerformanceOverlayMeasuresFrameRateAndMemory) {
    TestScene ts;
    EnsureUi(ts);
    SceneObject& monitor = ts.Create("Monitor");
    auto& overlay = monitor.AddComponent<PerformanceOverlay>();
    ts.Step(60, 0.02f);
    EXPECT_NEAR(overlay.FramesPerSecond(), 50, 0.5);
    EXPECT_NEAR(overlay.FrameTimes().back(), 20, 1e-3);
    EXPECT_GT(overlay.MemoryMegabytes(), 1.0f);
    monitor.SetActive(false);
    // Steps of 0.05 s would pull the rate down towards 20 if the overlay were still measuring.
    ts.Step(60, 0.05f);
    EXPECT_NEAR(overlay.FramesPerSecond(), 50, 0.5); // inactive: no measuring
}

} // namespace
} // namespace rk::test
