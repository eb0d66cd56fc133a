#pragma once

#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsEnums.h"
#include "platform/physics/RaycastHit.h"

#include <vector>

namespace rk {

class Body;
class Collider;
class Scene;

/// The queries of a scene's physics world, for game code (see PhysicsWorld for their rules).
/// A scene without a world answers "nothing there".
class Physics {
public:
    /// The nearest collider on the ray within `maxDistance` whose layer is in `mask`.
    static bool Raycast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, RaycastHit* hit = nullptr);
    /// The first collider met by a sphere swept along the ray (colliders moved by `ignore` pass).
    static bool SphereCast(const Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, RaycastHit* hit = nullptr,
                           const Body* ignore = nullptr);
    /// Appends every collider overlapping the sphere to `out`, once each; returns the count added.
    static size_t OverlapSphere(const Scene& scene, Vec3 center, float radius, std::vector<Collider*>& out,
                                LayerMask mask = LayerMask::All(), QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace rk
