#pragma once

#include "WorldObject.h"
#include "platform/core/Math.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rk {

class SceneObject;

/// A pose in the simulation.
struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation = IdentityQuat();
};

/// The Bullet side of a Body while it is in a world. What each step reads of every body (asleep
/// or not) comes first, so that a resting body costs the step few cache lines.
struct alignas(64) BodyState {
    std::unique_ptr<btRigidBody> rigidBody;
    SceneObject* owner = nullptr; ///< the Body's object
    std::uint64_t stamp = 0; ///< object transform stamp after the last write
    Vec3 preStepVelocity{0, 0, 0}; ///< linear velocity before the running step
    int ownObjects = 0; ///< attached colliders with their own Bullet object (triggers)
    bool settled = false; ///< `previous` equals `current` (both kept so while it is asleep)
    /// Asleep since the last step, whose end set its velocity to zero (Bullet's rule for a
    /// sleeping body), and given no velocity since: it has none.
    bool stillAsleep = false;
    /// Still asleep, and its `preStepVelocity` already taken as zero while so: until its object
    /// moves or changes layer, a step's sync has nothing to do for it.
    bool quiet = false;
    WorldObject record;
    Pose previous; ///< physics pose one step before `current`
    Pose current; ///< physics pose after the last step
    btTransform currentTransform = btTransform::getIdentity(); ///< the same, as Bullet holds it
    Pose written; ///< pose last written to the object
    std::unique_ptr<btCompoundShape> compound; ///< when the solid shape is not one centred collider
    std::unique_ptr<btEmptyShape> empty; ///< when it has no solid collider
    std::vector<Collider*> colliders; ///< every attached collider, solid or trigger
    Vec3 kinematicVelocity{0, 0, 0}; ///< of the last code move (kinematic)
    int listIndex = -1; ///< slot in the world's body list

    /// Anything that may give it velocity or make it kinematic ends `stillAsleep` and `quiet`.
    void Stir() {
        stillAsleep = false;
        quiet = false;
    }
};

} // namespace rk
