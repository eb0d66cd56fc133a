#pragma once

#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/TestScene.h"

#include <memory>
#include <string>

namespace rk::test {

/// The content folder of the interface fixtures (tests/fixtures/ui).
inline std::string UiFixtureDir() { return std::string(RK_SOURCE_DIR) + "/tests/fixtures/ui"; }

/// Gives a test engine what the interface needs (the interface types, the input module, then
/// the interface module) when its set-up does not already, and returns the active scene's
/// interface.
inline ui::UiSystem& EnsureUi(TestScene& ts) {
    if (!ts.Types().Find("Canvas")) RegisterUiTypes(ts.Types());
    Engine& engine = ts.GetEngine();
    if (!engine.GetModule<InputModule>()) engine.AddModule(std::make_unique<InputModule>());
    if (!engine.GetModule<ui::UiModule>()) engine.AddModule(std::make_unique<ui::UiModule>());
    return *ui::UiSystem::Of(ts.GetScene());
}

} // namespace rk::test
