#pragma once

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/data/LayerList.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsEnums.h"
#include "platform/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace rk {

class Body;
class Collider;
class ContactTracker;
struct BodyState;
struct ColliderState;
struct BulletParts;
struct Pose;

/// The physics of one scene (its SceneSystem): the Bodies and colliders of its active objects,
/// stepped once per physics step of 0.02 s with no substeps. Each step, in order:
///  1. objects moved by code since the last step are placed (kinematic bodies and static
///     colliders by their KinematicMotion, dynamic bodies teleported);
///  2. the simulation step (continuous forces of the step applied, then cleared);
///  3. dynamic bodies write their pose to their objects;
///  4. trigger enter/leave and contact begin/end notices of the step, once per pair, to the
///     active and enabled components of both objects that override the hook.
/// After a frame's last step, interpolated bodies place their objects between their last two
/// poses. Layers come from the content's layer list; two layers on its ignore list never meet.
///
/// A collider or body that leaves (disabled, its object deactivated or destroyed) ends its pairs
/// at once, in its OnDisable: the other side's components hear OnTriggerExit / OnContactEnd
/// then, its own (no longer active) hear nothing. Nothing is told while the scene unloads.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene, LayerList layers = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void PhysicsStep(float dt) override;
    void AfterPhysicsSteps() override;

    /// The scene's physics world, or nullptr when the scene has none.
    static PhysicsWorld* Of(const Scene& scene) { return scene.GetSystem<PhysicsWorld>(); }

    /// Gravity, world units per second squared (default (0, −9.81, 0)).
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);

    /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }

    /// The layer list: names by index and the pairs that never meet.
    const LayerList& Layers() const { return layers_; }
    /// The mask of the named layers (unknown names add nothing).
    LayerMask MaskOf(std::initializer_list<std::string_view> names) const;
    /// Whether colliders of these two layers meet.
    bool LayersCollide(int a, int b) const;

    /// The nearest collider on the ray from `origin` along `direction` within `maxDistance`
    /// whose object's layer is in `mask`, triggers by `triggers`; fills `hit` when given. A ray
    /// that starts inside a box does not report that box. Queries see the poses of the last
    /// physics step (and Body::SetPosition at once); transform changes made by code since then
    /// take effect at the next step.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, RaycastHit* hit = nullptr);
    /// The first collider met by a sphere of `radius` swept from `origin` along `direction`
    /// within `maxDistance`, by the same layer and trigger rules as Raycast; colliders moved by
    /// `ignore` (when given) are passed through. `hit->distance` is how far the sphere's centre
    /// travelled before touching; `hit->point` is the touching point. Colliders the sphere
    /// already overlaps at `origin` may be missed.
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, RaycastHit* hit = nullptr,
                    const Body* ignore = nullptr);
    /// Appends to `out` every collider (once) that overlaps the sphere, layers in `mask`,
    /// triggers by `triggers`; returns how many were appended.
    size_t OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask = LayerMask::All(),
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Switches the notices off (while the scene unloads: its objects leave without telling).
    void SetNoticesEnabled(bool value) { noticesEnabled_ = value; }
    bool NoticesEnabled() const { return noticesEnabled_; }

    Scene& GetScene() const { return scene_; }
    /// Bodies and colliders now in the world, and pairs touching now (diagnostics, benchmarks).
    size_t BodyCount() const { return bodies_.size(); }
    size_t ColliderCount() const { return colliderCount_; }
    size_t TouchingPairCount() const;

private:
    friend class Body;
    friend class Collider;
    friend class ContactTracker;

    // Body and Collider side.
    void AddBody(Body& body);
    void RemoveBody(Body& body, bool notify = true);
    void RebuildBody(Body& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool notify = true);
    void ApplyBodySettings(Body& body);
    void ApplyMaterial(Collider& collider);
    void PlaceBody(Body& body, const Pose& pose);

    // Internals.
    Body* FindBodyFor(const Collider& collider) const;
    void CreateStatic(Collider& collider);
    void DestroyStatic(Collider& collider);
    void AttachToBody(Body& body, Collider& collider);
    void DetachFromBody(Body& body, Collider& collider);
    void BuildBodyShape(Body& body);
    void UpdateBodyTriggers(Body& body);
    void Sync(float dt);
    void SyncBody(size_t index, float dt);
    void ApplyCodeMove(Body& body);
    void SyncStatic(Collider& collider, float dt);
    void Placed(Collider& trigger);
    void WriteBack();
    void RebuildPending();
    Vec3 VelocityOf(const Collider& collider, bool beforeStep) const;
    Body* BodyOf(const Collider& collider) const;
    std::uint32_t IdOf(const Collider& collider) const;

    Scene& scene_;
    LayerList layers_;
    std::array<std::uint32_t, 32> matrix_{};
    Vec3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    bool noticesEnabled_ = true;
    bool tearingDown_ = false;
    std::unique_ptr<BulletParts> bullet_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<Body*> bodies_;
    std::vector<BodyState*> states_; ///< bodies_[i]'s state
    std::vector<Collider*> statics_;
    std::vector<ColliderState*> staticStates_; ///< statics_[i]'s state
    std::vector<Body*> rebuildBodies_;
    std::vector<Collider*> rebuildColliders_;
    std::vector<Collider*> placedTriggers_; ///< static triggers placed since the last step
    std::vector<Collider*> stepPlaced_; ///< those placed for the running step
    size_t colliderCount_ = 0;
    std::uint32_t nextId_ = 0;
    float lastDt_ = 0.02f;
};

} // namespace rk
