#pragma once

namespace rk {

class Engine;
class Scene;

/// A service that joins the engine's frame (input, window and renderer, audio, network).
/// Modules are called in the order they were added; each hook has an empty default.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Once, when added to the engine.
    virtual void OnAttach(Engine& engine) { (void)engine; }
    /// Step 1 of every frame: sample input, pump the network.
    virtual void BeginFrame(Engine& engine) { (void)engine; }
    /// A new scene was made (before any of its objects exist): add its scene systems.
    virtual void OnSceneCreated(Scene& scene) { (void)scene; }
    /// A scene is about to be unloaded (its objects still exist).
    virtual void OnSceneUnloading(Scene& scene) { (void)scene; }
    /// Step 7: draw and present (windowed runs).
    virtual void Render(Engine& engine) { (void)engine; }
    /// After the end-of-frame work of every frame.
    virtual void EndFrame(Engine& engine) { (void)engine; }
};

} // namespace rk
