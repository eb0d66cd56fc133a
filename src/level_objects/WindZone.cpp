/*
 * Applies a force every frame to a set of bodies that enter and exit calls keep up to date.
 * OnFrame first purges dead references, then works out one force per body from the shared vector,
 * the body's mass and, with a centre, its distance. The enabled flag is read only on entry, and
 * its changes go out through an event.
 */
#include "level_objects/WindZone.h"

#include "level_objects/LevelDebugShapes.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCodecs.h"

#include <algorithm>
#include <cmath>

namespace rk {

void WindZone::OnFrame() {
    if (rigidbodiesEntered.empty()) return;
    // Must come before the loop, which dereferences each entry without checking it.
    std::erase_if(rigidbodiesEntered, [](const Ref<Body>& b) { return !b; });
    const float dt = GetTime().DeltaTime();
    SceneObject* center = forceCenter.Get();
    for (const Ref<Body>& ref : rigidbodiesEntered) {
        Body& body = *ref;
        // With mass 2 and a frame of 1/72 s the factor is 2 × 1/72 × 72 = 2, so the force is twice
        // forceVector.
        Vec3 force = forceVector * body.Mass() * dt * 72.0f;
        if (center) {
            // The lower bound keeps the divisor above zero. With distancePow 2, a body 4 away gets
            // 1/16 of the force, and one 0.02 away counts as 0.1 away and gets 100 times the
            // force.
            const float d = std::max(glm::distance(body.Owner().Position(), center->Position()), kMinDistance);
            force /= std::pow(d, distancePow);
        }
        body.AddForce(force);
    }
}

void WindZone::OnPlayerEnter(Collider& other) {
    if (!forceEnabled) return;
    Body* body = other.Owner().GetComponent<Body>();
    if (!body) return;
    // One entry per body: a second entry for the same body would push it twice a frame.
    for (const Ref<Body>& b : rigidbodiesEntered)
        if (b == body) return;
    rigidbodiesEntered.emplace_back(body);
}

void WindZone::OnPlayerExit(Collider& other) {
    Body* body = other.Owner().GetComponent<Body>();
    if (!body) return;
    std::erase_if(rigidbodiesEntered, [body](const Ref<Body>& b) { return !b || b == body; });
}

void WindZone::SetForceEnabled(bool value) {
    // Stored before the event is raised, so a listener that asks ForceEnabled() gets the new
    // value.
    forceEnabled = value;
    OnForceEnabledChange.Raise(value);
}

void WindZone::OnDebugOverlay() {
    LevelDebugShapes& shapes = LevelDebugShapes::Of(GetScene());
    if (!shapes.enabled || !forceCenter) return;
    const Vec3 from = forceCenter->Position();
    shapes.Line(*this, from, from + forceVector / 10.0f, Rgba{0.3f, 0.7f, 1, 1});
}

void WindZone::Describe(TypeBuilder<WindZone>& t) {
    t.Field("forceCenter", &WindZone::forceCenter)
        .Field("forceVector", &WindZone::forceVector)
        .Field("distancePow", &WindZone::distancePow)
        .Field("forceEnabled", &WindZone::forceEnabled)
        .Method("OnPlayerEnter", &WindZone::OnPlayerEnter)
        .Method("OnPlayerExit", &WindZone::OnPlayerExit)
        .Method("SetForceEnabled", &WindZone::SetForceEnabled);
}

} // namespace rk
