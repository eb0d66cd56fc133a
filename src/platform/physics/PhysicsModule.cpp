/*
 * Keeps the content's layer list from the moment of attaching, gives each created scene a
 * PhysicsWorld built with it, and silences that world before its scene unloads.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/data/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace rk {

void PhysicsModule::OnAttach(Engine& engine) { layers_ = engine.Content().Layers(); }

void PhysicsModule::OnSceneCreated(Scene& scene) { scene.AddSystem(std::make_unique<PhysicsWorld>(scene, layers_)); }

void PhysicsModule::OnSceneUnloading(Scene& scene) {
    if (PhysicsWorld* world = PhysicsWorld::Of(scene)) world->SetNoticesEnabled(false);
}

} // namespace rk
