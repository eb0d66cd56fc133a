/*
 * Rotates its own object each frame from a Body, copying its rotation or turning by its velocity.
 */
#include "ball/JoystickDirection.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsCodecs.h"

#include <algorithm>

namespace rk {

void JoystickDirection::OnCreate() { startRotation = Owner().Rotation(); }

void JoystickDirection::OnFrame() {
    Body* body = rigidbody.Get();
    if (!body) return;
    if (useStart) {
        // Built afresh from the stored start rotation, so nothing accumulates between frames.
        Owner().SetRotation(startRotation * body->Rotation());
        return;
    }
    const Vec3 v = body->Velocity();
    // Negative components count as 0: velocity {0.5, 2, 0} gives (0.5 + 1) * 180 = 270 degrees.
    const float degrees = (std::clamp(v.x, 0.0f, 1.0f) + std::clamp(v.y, 0.0f, 1.0f)) * 180.0f;
    Owner().SetRotation(QuatFromEuler({0, 0, degrees}));
}

void JoystickDirection::Describe(TypeBuilder<JoystickDirection>& t) {
    t.Field("rigidbody", &JoystickDirection::rigidbody).Field("useStart", &JoystickDirection::useStart);
}

} // namespace rk
