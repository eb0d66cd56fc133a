#pragma once

#include "support/TestScene.h"

#include "leaderboard/LeaderboardScene.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/setup/NetModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rk::test {

/// The shipped game in a real headless engine over a fresh player's store, played as a player
/// would: key presses, held keys, pointer clicks on what the screen shows, typed text, all going
/// through the engine's input module, one 1/60 s frame at a time. With a board address, the
/// engine's network module talks to that leaderboard service.
class GameDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GameDriver(const std::optional<std::string>& boardAddress = std::nullopt)
        : scene_(std::make_unique<TestScene>(TestSceneOptions{.assetsDir = ShippedContentDir(), .dataDir = data_.Path().string()})) {
        if (boardAddress) {
            ScopedEnv base(ContentLibrary::SettingVariable("leaderboard.baseAddress"), *boardAddress);
            net_ = static_cast<NetModule*>(&scene_->GetEngine().AddModule(std::make_unique<NetModule>()));
        }
    }

    TestScene& Test() { return *scene_; }
    Scene& Active() { return scene_->GetScene(); }
    std::string SceneName() { return Active().Name(); }
    PrefsStore& Prefs() { return scene_->GetEngine().Prefs(); }
    SceneObject* Object(const std::string& path) { return Active().FindObject(path); }
    template <class T>
    T& At(const std::string& path) {
        return scene_->At<T>(path);
    }
    /// True when the object at `path` exists and is active in the hierarchy.
    bool Shown(const std::string& path) {
        SceneObject* o = Object(path);
        return o && o->ActiveInHierarchy();
    }

    /// Loads a scene directly, as `--scene` does.
    void Start(const std::string& scene) { ASSERT_EQ(scene_->Load(scene), std::nullopt); }

    /// One frame with `state` as its input (the pointer stays where the driver last put it; the
    /// axes follow the held keys, as the keyboard drives them).
    void Frame(InputState state = {}) {
        state.pointer = pointer_;
        for (InputAxis axis : {InputAxis::Horizontal, InputAxis::Vertical})
            state.axes[static_cast<size_t>(axis)] = KeyboardAxis(state.held, axis);
        InputScript script;
        script.Append(InputFrame{kFrame, std::move(state)});
        scene_->GetEngine().GetModule<InputModule>()->PlayScript(std::move(script));
        scene_->GetEngine().RunFrame(kFrame);
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    /// `key` goes down in one frame and comes up in the next.
    void Press(KeyCode key) {
        InputState down;
        down.held.set(static_cast<size_t>(key));
        down.down.set(static_cast<size_t>(key));
        Frame(down);
        InputState up;
        up.up.set(static_cast<size_t>(key));
        Frame(up);
    }
    /// Text typed in one frame.
    void Type(const std::string& text) {
        InputState typed;
        typed.text = text;
        Frame(typed);
    }
    /// Ctrl+A, as the player selects a field's whole text.
    void SelectAll() {
        InputState s;
        s.held.set(static_cast<size_t>(KeyCode::LeftControl));
        s.held.set(static_cast<size_t>(KeyCode::A));
        s.down.set(static_cast<size_t>(KeyCode::A));
        Frame(s);
        Frame();
    }
    /// Holds `key` for frames until `done` holds (or `frames` have passed); true when it did.
    bool HoldUntil(KeyCode key, const std::function<bool()>& done, int frames = 1200) {
        for (int i = 0; i < frames && !done(); ++i) {
            InputState s;
            s.held.set(static_cast<size_t>(key));
            if (i == 0) s.down.set(static_cast<size_t>(key));
            Frame(s);
        }
        InputState up;
        up.up.set(static_cast<size_t>(key));
        Frame(up);
        return done();
    }
    /// Moves the pointer over the middle of the object at `path` as laid out now, presses the
    /// mouse button and lets it go.
    void Click(const std::string& path) {
        SceneObject* o = Object(path);
        ASSERT_NE(o, nullptr) << path;
        ui::UiSystem::Of(Active())->UpdateLayout();
        auto* rect = o->GetComponent<ui::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        pointer_ = rect->ScreenRect().Center();
        Frame();
        InputState down;
        down.held.set(static_cast<size_t>(KeyCode::Mouse0));
        down.down.set(static_cast<size_t>(KeyCode::Mouse0));
        Frame(down);
        InputState up;
        up.up.set(static_cast<size_t>(KeyCode::Mouse0));
        Frame(up);
    }

    /// Runs idle frames (waiting a little on the network in between) until `done` holds. A guard
    /// of 60 s of wall time ends a hung wait with a test failure; it is no speed requirement.
    bool Until(const std::function<bool()>& done, const char* what) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "gave up waiting for " << what << " (scene " << SceneName() << ")";
                return false;
            }
            if (net_) net_->Http().WaitForActivity(std::chrono::milliseconds(2));
            Frame();
        }
        return true;
    }
    bool UntilScene(const std::string& name) {
        return Until([&] { return SceneName() == name; }, name.c_str());
    }

    /// Plays a recording from the next frame on, each frame for the duration it was recorded with.
    void PlayRecording(const std::string& file, const std::function<void()>& afterEachFrame = {}) {
        ASSERT_EQ(scene_->GetEngine().GetModule<InputModule>()->LoadScript(file), std::nullopt);
        RunScriptToItsEnd(afterEachFrame);
    }

    /// Runs the frames of the script the input plays (a recording, a kept run being watched),
    /// each for the duration it was recorded with, calling `afterEachFrame` after each; the
    /// number of frames run.
    size_t RunScriptToItsEnd(const std::function<void()>& afterEachFrame = {}) {
        InputModule& input = *scene_->GetEngine().GetModule<InputModule>();
        size_t frames = 0;
        while (const std::optional<float> dt = input.NextScriptFrameDuration()) {
            scene_->GetEngine().RunFrame(*dt);
            ++frames;
            if (afterEachFrame) afterEachFrame();
        }
        return frames;
    }
    /// The data folder of this game.
    std::filesystem::path DataDir() const { return data_.Path(); }

private:
    TempDir data_;
    std::unique_ptr<TestScene> scene_;
    NetModule* net_ = nullptr;
    Vec2 pointer_{0, 0};
};

} // namespace rk::test
