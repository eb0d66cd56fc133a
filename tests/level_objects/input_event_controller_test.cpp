/*
 * Checks how the controller turns held, pressed and released keys into listener calls, and how it
 * is read from scene data. Fixture builds a scene with one controller and records the frame number
 * of each call, while PlaySpans feeds the engine scripted keys, so a case compares a script with a
 * list of frames. Content writes a small asset folder for the tests that go through the scene
 * loader. Timing shapes the setup: the controller switches itself off at the end of the first
 * frame, so when it is enabled matters as much as which keys are down.
 */
#include "level_objects/InputEventController.h"
#include "level_objects/InputEventTypes.h"
#include "platform/input/InputTestSupport.h"
#include "support/TestScene.h"
#include "support/TestTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace rk::test {
namespace {

/// Runs `action` in its OnFrame of the given frame (before the controller's, when created first).
struct FrameAction : Component {
    std::uint64_t frame = 1;
    std::function<void()> action;
    void OnFrame() override {
        // Calling an empty std::function throws, so an action left unset is skipped.
        if (GetTime().FrameCount() == frame && action) action();
    }
};

// The listener captures this, so a Fixture must stay where it was built. A fresh one per case
// restarts both the frame count and the record.
struct Fixture {
    TestScene t;
    std::vector<std::uint64_t> fired;
    InputEventController& Add(KeyControllMode mode, std::vector<KeyCode> keys, bool enabled) {
        auto& c = t.Create("Keys").AddComponent<InputEventController>();
        c.keyControllMode = mode;
        c.keyCodes = std::move(keys);
        c.inputEnabled = enabled;
        // Pushes one number per call, so two calls in the same frame show up as a repeated number.
        c.OnKeyPresed.AddListener([this] { fired.push_back(t.GetEngine().GetTime().FrameCount()); });
        return c;
    }
};

using Frames = std::vector<std::uint64_t>;

TEST(InputEventController, ModesFireForEachMatchingKeyInOrder) {
    // Space is held in frames 3..5, R in frame 4 only; watching is switched on after frame 1.
    const char* script = R"({"format":"rollkey-input","frames":7,"spans":[{"from":3,"to":5,"hold":["Space"]},{"at":4,"hold":["R"]}]})";
    struct Case {
        const char* name;
        KeyControllMode mode;
        std::vector<KeyCode> keys;
        Frames fired;
    };
    // In frame 4 both keys are down and each fires by itself, hence 4 twice in the first row. R is
    // last held in 4 and Space in 5, so their releases fire in 5 and 6.
    const Case cases[] = {
        {"held fires every frame, twice when both keys are held", KeyControllMode::Key, {KeyCode::Space, KeyCode::R}, {3, 4, 4, 5}},
        {"went down fires once per press", KeyControllMode::KeyDown, {KeyCode::Space, KeyCode::R}, {3, 4}},
        {"came up fires in the frame after the last held one", KeyControllMode::KeyUp, {KeyCode::Space, KeyCode::R}, {5, 6}},
        {"keys not listed are ignored", KeyControllMode::Key, {KeyCode::Tab}, {}},
        {"a key listed twice fires twice", KeyControllMode::KeyDown, {KeyCode::Space, KeyCode::Space}, {3, 3}},
        {"no keys, no firing", KeyControllMode::Key, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        PlaySpans(f.t.GetEngine(), script);
        auto& controller = f.Add(c.mode, c.keys, false);
        f.t.Step(1);
        // Enabling has to wait until frame 1 is over, because the end of that frame would clear
        // the flag. The six further steps then run frames 2 to 7.
        controller.SetInputEnabledTrue();
        f.t.Step(6);
        EXPECT_EQ(f.fired, c.fired);
    }
}

TEST(InputEventController, WatchingIsSwitchedOffAtTheEndOfTheFirstFrame) {
    // Space is held throughout; mode Key fires in every frame in which watching is on. The
    // switches run in OnFrame before the controller's (their objects are created first).
    const char* script = R"({"format":"rollkey-input","frames":6,"spans":[{"from":1,"to":6,"hold":["Space"]}]})";
    using Switches = std::vector<std::pair<std::uint64_t, bool>>; // frame, switch on or off
    struct Case {
        const char* name;
        bool authored;
        Switches switches;
        Frames fired;
        bool enabledAtEnd;
    };
    const Case cases[] = {
        {"authored on: the first frame only", true, {}, {1}, false},
        {"authored off: never", false, {}, {}, false},
        {"switched on during the first frame: undone at its end", false, {{1, true}}, {1}, false},
        {"switched on in frame 3: stays on", false, {{3, true}}, {3, 4, 5, 6}, true},
        {"switched on in frame 2 and off in frame 4", false, {{2, true}, {4, false}}, {2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        PlaySpans(f.t.GetEngine(), script);
        for (const auto& [frame, on] : c.switches) {
            auto& a = f.t.Create("Switch").AddComponent<FrameAction>();
            a.frame = frame;
            // The controller is looked up when the action runs, as it does not exist yet while the
            // switches are built.
            a.action = [&f, on = on] {
                auto* controller = f.t.GetScene().Find<InputEventController>();
                if (on) controller->SetInputEnabledTrue();
                else controller->SetInputEnabledFalse();
            };
        }
        // Created after the switches, so a change counts in its own frame: on in 2 and off in 4
        // fires in 2 and 3.
        auto& controller = f.Add(KeyControllMode::Key, {KeyCode::Space}, c.authored);
        f.t.Step(6);
        EXPECT_EQ(f.fired, c.fired);
        EXPECT_EQ(controller.inputEnabled, c.enabledAtEnd);
    }
}

/// A content folder with one scene "S" holding the given objects.
struct Content {
    TempDir dir;
    // The text is pasted between the brackets of the scene's list, so it must be comma-separated
    // JSON objects without an enclosing array.
    explicit Content(const std::string& objects) {
        Write("scenes.json", R"({ "scenes": ["S"] })");
        Write("layers.json", R"({ "layers": ["Default"] })");
        Write("scenes/S.json", R"({ "objects": [ )" + objects + " ] }");
    }
    void Write(const std::string& name, const std::string& text) {
        // An ofstream does not create folders, so the scenes folder has to exist before S.json is
        // opened.
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        std::ofstream(dir.Path() / name) << text;
    }
};

TEST(InputEventController, AuthoredInSceneData) {
    Content content(R"(
        { "name": "Sink", "components": [ { "type": "Counter" } ] },
        { "name": "Keys", "components": [ { "type": "InputEventController", "keyControllMode": "KeyDown",
            "keyCodes": ["Tab", "N"], "inputEnabled": true,
            "OnKeyPresed": [ { "target": "/Sink:Counter", "call": "Add" } ] } ] })");
    TestSceneOptions options;
    options.assetsDir = content.dir.Path().string();
    TestScene t(options);
    RegisterInputEventTypes(t.Types());
    // Frame 1 is the one frame in which an authored inputEnabled works. Tab and N are listed and
    // call Add once each; Space is held but not listed, so the total is 2.
    PlaySpans(t.GetEngine(), R"({"format":"rollkey-input","spans":[{"at":1,"hold":["Tab","N","Space"]}]})");
    const auto error = t.Load("S");
    ASSERT_FALSE(error) << *error;
    auto* controller = t.GetScene().Find<InputEventController>();
    ASSERT_TRUE(controller);
    // The loaded list replaces the default Space instead of adding to it.
    EXPECT_EQ(controller->keyCodes, (std::vector<KeyCode>{KeyCode::Tab, KeyCode::N}));
    t.Step(3);
    EXPECT_EQ(t.GetScene().Find<Counter>()->total, 2);
    EXPECT_FALSE(controller->inputEnabled);
}

TEST(InputEventController, DefaultsWatchSpaceWhileHeld) {
    InputEventController c;
    EXPECT_EQ(c.keyControllMode, KeyControllMode::Key);
    EXPECT_EQ(c.keyCodes, (std::vector<KeyCode>{KeyCode::Space}));
    EXPECT_FALSE(c.inputEnabled);
}

TEST(InputEventController, UnknownKeyNamesAndModesAreRefused) {
    struct Case {
        const char* name;
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {"misspelt key", R"("keyCodes": ["Spcae"])",
         "/Keys InputEventController.keyCodes: expected a key name such as \"Space\", \"Tab\", \"R\", \"LeftArrow\", \"Alpha1\", "
         "\"Mouse0\" or \"GamepadSouth\", got \"Spcae\""},
        {"key as a number", R"("keyCodes": [32])", "/Keys InputEventController.keyCodes: expected a key name such as"},
        {"unknown mode", R"("keyControllMode": "Pressed")",
         "/Keys InputEventController.keyControllMode: expected one of Key, KeyDown, KeyUp, got \"Pressed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Content content(std::string(R"({ "name": "Keys", "components": [ { "type": "InputEventController", )") + c.fields + " } ] }");
        TestSceneOptions options;
        options.assetsDir = content.dir.Path().string();
        TestScene t(options);
        RegisterInputEventTypes(t.Types());
        const auto error = t.Load("S");
        ASSERT_TRUE(error);
        // A substring match lets the numeric-key row give just the start of the message.
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
}

} // namespace
} // namespace rk::test
