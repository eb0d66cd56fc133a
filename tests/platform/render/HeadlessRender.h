#pragma once

// A real engine without a window: the render module in its headless form, the render
// content of tests/platform/render/content, frames of a fixed step.

#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"

#include <memory>
#include <optional>
#include <string>

namespace rk::test {

class HeadlessRender {
public:
    explicit HeadlessRender(std::uint32_t seed = 1) {
        RegisterRenderTypes(types_);
        EngineConfig config;
        config.assetsDir = std::string(RK_SOURCE_DIR) + "/tests/platform/render/content";
        config.seed = seed;
        engine_ = std::make_unique<Engine>(config, types_);
        render_ = &static_cast<RenderModule&>(engine_->AddModule(std::make_unique<RenderModule>()));
        engine_->NewEmptyScene("Test");
    }

    Engine& GetEngine() { return *engine_; }
    Scene& GetScene() { return engine_->ActiveScene(); }
    RenderModule& Render() { return *render_; }
    SceneObject& Create(std::string name) { return GetScene().CreateObject(std::move(name)); }
    SceneObject& Object(const char* path) { return *GetScene().FindObject(path); }
    /// Loads a scene of the render content; the error message when it does not fit.
    std::optional<std::string> Load(const std::string& name) { return engine_->Scenes().LoadNow(name); }
    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) engine_->RunFrame(dt);
    }

private:
    TypeRegistry types_;
    std::unique_ptr<Engine> engine_;
    RenderModule* render_ = nullptr;
};

} // namespace rk::test
