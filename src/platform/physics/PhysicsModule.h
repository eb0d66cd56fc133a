#pragma once

#include "platform/data/LayerList.h"
#include "platform/engine/EngineModule.h"

namespace rk {

/// Gives every scene of the engine its PhysicsWorld, with the layers of the engine's content
/// (assets/layers.json). While a scene unloads, its objects leave the world without notices.
class PhysicsModule : public EngineModule {
public:
    void OnAttach(ModuleHost& host) override;
    void OnSceneCreated(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    LayerList layers_;
};

} // namespace rk
