#pragma once

#include "BodyState.h"
#include "WorldObject.h"
#include "platform/core/Math.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

namespace rk {

/// The Bullet side of a Collider while it is in a world.
struct ColliderState {
    std::uint32_t id = 0; ///< never reused in its world: keys its pairs
    Body* body = nullptr; ///< the Body it is part of, or nullptr (static)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; ///< own object: static solid or trigger, body trigger
    WorldObject record; ///< of `object`
    btTransform localToBody = btTransform::getIdentity(); ///< pose relative to its Body
    float sweepRadius = 0; ///< for swept collision detection
    Vec3 scale{1, 1, 1}; ///< object scale the shape was built at
    std::uint64_t stamp = 0; ///< object transform stamp at the last sync
    Pose pose; ///< world pose at the last sync (static)
    bool kinematic = false; ///< a static solid turned kinematic by code moves
    Vec3 velocity{0, 0, 0}; ///< of the last code move, per second (static)
    /// `velocity` was set to zero by a step's sync that found the collider in place (static).
    bool still = false;
    SceneObject* owner = nullptr; ///< the collider's object (static)
    int listIndex = -1; ///< slot in the world's static list
};

} // namespace rk
