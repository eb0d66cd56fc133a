#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

class btPersistentManifold;

namespace rk {

class BulletDynamics;
class TouchDispatcher;
class Collider;
class PhysicsWorld;

/// Turns the touching pairs of each step into enter/leave and begin/end notices, exactly once
/// per pair: after each step the pairs whose manifold holds a contact (swept manifolds left
/// out) are compared with those of the step before. Pairs are keyed by the colliders' world
/// ids, which are never reused, so a collider that leaves and comes back is a new pair.
class ContactTracker {
public:
    /// Two colliders that touch (a has the lower id).
    struct Pair {
        std::uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        bool announced = false; ///< its begin notice has been raised
        Vec3 relativeVelocity{0, 0, 0}; ///< velocity of a minus that of b
        Vec3 point{0, 0, 0};
        Vec3 normal{0, 0, 0}; ///< toward a
    };

    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    /// After a step: collects the touching pairs, compares them with the live ones, and raises
    /// the notices (leaves and ends first, then enters and begins).
    void Update(TouchDispatcher& dispatcher, const BulletDynamics& dynamics);
    /// Takes every live pair of the collider with this id out of the live set; the announced
    /// ones are appended to `ended`, their velocity difference taken now.
    void TakePairsOf(std::uint32_t colliderId, std::vector<Pair>& ended);
    /// Raises the end notices of pairs taken out with TakePairsOf.
    void RaiseEnds(const std::vector<Pair>& ended);
    /// Pairs touching now.
    size_t LiveCount() const { return live_.size(); }

private:
    /// A touching pair found in this step's manifolds (kept small: sorted every step).
    struct Found {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        const btPersistentManifold* manifold;
        bool trigger;
        bool aIsBody0; ///< whether a is the manifold's first object
    };
    /// What a manifold gave in the last step, in the dispatcher's order: a manifold of a pair
    /// that the step left as it was (both objects at rest, or a resting static trigger and an
    /// object at rest: PairLeftAsItWas) gives the same again without a look at its colliders.
    struct Seen {
        const btPersistentManifold* manifold;
        const void* body0;
        const void* body1;
        std::int64_t found; ///< index into found_ of that step, -1: no touching pair
    };
    struct Notice {
        Pair pair;
        bool begin;
    };
    /// The touching pair of a manifold, when it holds one (swept manifolds hold none).
    bool TouchingPair(const btPersistentManifold& manifold, const BulletDynamics& dynamics, Found& pair) const;
    /// Whether the step left every manifold where the last look found it, and those it tested
    /// give the pairs they gave then.
    bool OnlyTouchedAsBefore(const TouchDispatcher& dispatcher, const BulletDynamics& dynamics) const;
    void Raise(const Pair& pair, bool begin);
    Pair* FindLive(std::uint64_t key);

    PhysicsWorld& world_;
    std::vector<Pair> live_;
    std::vector<Found> found_;
    std::vector<Found> lastFound_;
    std::vector<Seen> seen_;
    std::vector<Seen> lastSeen_;
    size_t lastDistinct_ = static_cast<size_t>(-1); ///< distinct pairs of the last step's diff
    std::uint64_t lastChanges_ = static_cast<std::uint64_t>(-1); ///< the dispatcher's `changes` at the last look
    std::vector<Pair> merged_;
    std::vector<Notice> notices_;
};

} // namespace rk
