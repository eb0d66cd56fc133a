#pragma once

#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rk::test {

/// The engine's input module (headless engines add one; an engine built without adds it here).
inline InputModule& InputOf(Engine& engine) {
    if (auto* m = engine.GetModule<InputModule>()) return *m;
    return static_cast<InputModule&>(engine.AddModule(std::make_unique<InputModule>()));
}

/// Plays a hand-written input script (the span form of InputScript) from the next frame on.
inline void PlaySpans(Engine& engine, const std::string& json) {
    InputScript script;
    const auto error = InputScript::Parse(json, "script", script);
    ASSERT_FALSE(error) << *error;
    InputOf(engine).PlayScript(std::move(script));
}

} // namespace rk::test
