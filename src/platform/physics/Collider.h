#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/physics/PhysicsEnums.h"

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace rk {

class Body;
class PhysicsWorld;
struct ColliderState;

/// The shape of a scene object in the physics world. A collider belongs to the nearest active
/// Body on its object or a parent and moves with it; without one it is static (it stays where
/// its object is; code may move it, see KinematicMotion). A trigger collider takes no part in
/// contacts: it only reports what enters and leaves it (OnTriggerEnter / OnTriggerExit of the
/// components of both objects). Shapes follow the object's scale (spheres its largest axis).
///
/// Changing a setting at run time rebuilds the collider: its contacts and overlaps end (with
/// notices) and begin again at the next step if they still hold.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void OnEnable() override; // joins the world, alone or as part of its Body
    void OnDisable() override; // leaves it; its contacts and overlaps end first, with notices

    /// A trigger reports overlaps and collides with nothing.
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    /// Offset of the shape from its object's origin, in the object's local axes (unscaled units
    /// times the object's scale).
    Vec3 Center() const { return center; }
    void SetCenter(Vec3 value);
    /// Friction and restitution; the simulation combines two colliders' values by product.
    float Friction() const { return friction; }
    void SetFriction(float value);
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value);
    /// How the simulation sees moves of this collider by code when it has no Body.
    KinematicMotion Motion() const { return kinematicMotion; }
    void SetMotion(KinematicMotion value) { kinematicMotion = value; }

    /// The Body this collider moves with, or nullptr when static (or not in a world).
    Body* AttachedBody() const;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    /// The shape at `scale` (the object's lossy scale), centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const = 0;
    /// A radius for swept collision detection: about the shape's smallest half size.
    virtual float SweepRadius(Vec3 scale) const = 0;
    /// Rebuilds the collider in the world after a setting changed.
    void Rebuild();

private:
    friend class PhysicsWorld;

    bool isTrigger = false;
    Vec3 center{0, 0, 0};
    float friction = 0.6f;
    float bounciness = 0;
    KinematicMotion kinematicMotion = KinematicMotion::Auto;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<ColliderState> state_;
};

} // namespace rk
