/*
 * Spawns template copies on a timer and pushes those that have a body. The debug overlay draws the
 * same force vector from the spawn point.
 */
#include "level_objects/ObjectSpawner.h"

#include "level_objects/LevelDebugShapes.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void ObjectSpawner::OnFrame() {
    if (!enableToSpawn) return;
    timer += GetTime().DeltaTime();
    if (timer < reload) return;
    // Resetting to zero drops the overshoot: with reload 3, a timer of 3.02 restarts at 0, not
    // 0.02. At most one copy is made per frame, even after a long one.
    timer = 0;
    SceneObject* point = spawnPoint.Get();
    if (!objectTemplate || !point) return;
    SceneObject& copy = GetScene().Instantiate(*objectTemplate, point->Position(), point->Rotation());
    if (Body* body = copy.GetComponent<Body>()) body->AddForce(force);
}

void ObjectSpawner::OnDebugOverlay() {
    LevelDebugShapes& shapes = LevelDebugShapes::Of(GetScene());
    if (!shapes.enabled || !spawnPoint) return;
    const Vec3 from = spawnPoint->Position();
    // The line is as long as the force's magnitude, read as world units.
    shapes.Line(*this, from, from + force, Rgba{1, 0.8f, 0.2f, 1});
}

void ObjectSpawner::Describe(TypeBuilder<ObjectSpawner>& t) {
    // The authored name is a C++ keyword, so the member has to be called something else.
    t.Field("template", &ObjectSpawner::objectTemplate)
        .Field("spawnPoint", &ObjectSpawner::spawnPoint)
        .Field("force", &ObjectSpawner::force)
        .Field("reload", &ObjectSpawner::reload)
        .Field("enableToSpawn", &ObjectSpawner::enableToSpawn)
        .Field("timer", &ObjectSpawner::timer)
        .Method("EnableToSpawn", &ObjectSpawner::EnableToSpawn);
}

} // namespace rk
