#pragma once

#include "platform/input/InputTestSupport.h"
#include "settings_ui/SettingsUiTypes.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <string>

namespace rk::test {

/// A headless engine with the settings and interface classes registered (whether or not the
/// game's registration includes them yet).
/// The content folder of these tests' fixtures (tests/fixtures/settings_ui).
inline std::string SettingsUiFixtureDir() { return std::string(RK_SOURCE_DIR) + "/tests/fixtures/settings_ui"; }

struct SettingsUiScene {
    TestScene t;
    explicit SettingsUiScene(std::string assetsDir = FixtureContentDir(), std::string dataDir = {})
        : t(TestSceneOptions{std::move(assetsDir), std::move(dataDir)}) {
        if (!t.Types().Find("UIColorController")) RegisterSettingsUiTypes(t.Types());
    }
    Scene& S() { return t.GetScene(); }
    SceneObject& Create(std::string name, SceneObject* parent = nullptr) { return t.Create(std::move(name), parent); }
    Engine& E() { return t.GetEngine(); }
    float TimeScale() { return E().GetTime().TimeScale(); }
};

/// An input recording of `frames` frames in which `key` goes down (a tap) in each listed
/// frame, counted from the next frame played (1 first): consecutive listed frames are
/// separate presses.
inline std::string KeyPresses(const char* key, std::initializer_list<int> at, int frames) {
    std::string lines = "{\"format\": \"rollkey-recording\", \"version\": 1}\n";
    for (int f = 1; f <= frames; ++f) {
        bool pressed = false;
        for (int a : at) pressed = pressed || a == f;
        lines += pressed ? std::string("{\"dt\": 0.02, \"down\": [\"") + key + "\"], \"up\": [\"" + key + "\"]}\n" : "{\"dt\": 0.02}\n";
    }
    return lines;
}

/// Plays an input script or recording (see InputScript) from the next frame on.
inline void PlayInput(Engine& engine, const std::string& text) {
    InputScript script;
    const auto error = InputScript::Parse(text, "script", script);
    ASSERT_FALSE(error) << *error;
    InputOf(engine).PlayScript(std::move(script));
}

} // namespace rk::test
