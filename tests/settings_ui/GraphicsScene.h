#pragma once

#include "SettingsUiTestKit.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MobilePostProcessing.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/DebugGui.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/PerformanceOverlay.h"
#include "platform/ui/Toggle.h"

#include <string>

namespace rk::test {

/// The graphics controls of a settings scene (tests/fixtures/settings_ui/scenes/Graphics.json)
/// on a real headless engine.
struct GraphicsScene {
    SettingsUiScene s{SettingsUiFixtureDir()};

    /// Loads the scene and runs its first frame; `before` runs between the load and that frame.
    template <class F>
    void Load(F before) {
        ASSERT_EQ(s.t.Load("Graphics"), std::nullopt);
        before();
        s.t.Step(1);
    }
    void Load() {
        Load([] {});
    }
    SceneObject& At(const char* path) { return *s.S().FindObject(path); }
    template <class T>
    T& On(const char* path) {
        return *At(path).GetComponent<T>();
    }
    GraphicsSettings& Graphics() { return s.E().Graphics(); }
    PrefsStore& Store() { return s.E().Prefs(); }
    /// The name of the material `path`'s renderer draws with.
    std::string DrawnMaterial(const char* path) { return On<MeshRenderer>(path).GetMaterial().Name(); }
    /// Presses the debug overlay button `label` in the next frame's pass, and runs that frame.
    void PressDebug(const char* label) {
        ui::GetDebugGui(On<Component>("/Debug")).PressNext(label);
        s.t.Step(1);
    }
};

} // namespace rk::test
