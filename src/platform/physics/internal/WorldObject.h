#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rk {

class Body;
class Collider;

/// What one Bullet collision object stands for (its user pointer): a static collider, a static
/// trigger, a Body's solid shape (one collider or a compound of several), or a trigger that
/// moves with a Body. The pair filter, the queries and the notices read it.
struct WorldObject {
    enum class Kind : std::uint8_t { StaticSolid, StaticTrigger, BodySolid, BodyTrigger };

    // The small fields first: the step reads them of every body.
    Kind kind = Kind::StaticSolid;
    bool dynamic = false; ///< moves by the simulation (a non-kinematic Body)
    /// A static trigger that code placed (made or moved) for the coming or running step;
    /// cleared once that step's contacts are read. One that was not is where the step before
    /// left it.
    bool placed = false;
    int layer = 0;
    Body* body = nullptr; ///< the Body it moves with (Body kinds)
    Collider* collider = nullptr; ///< the one collider it stands for; nullptr for a compound
    std::uint32_t colliderId = 0; ///< the world id of `collider` (the notices read it here)
    std::vector<Collider*> children; ///< compound child index -> collider

    bool IsTrigger() const { return kind == Kind::StaticTrigger || kind == Kind::BodyTrigger; }
    bool Empty() const { return !collider && children.empty(); }
    /// The collider of a compound child (or the single collider, whatever the index).
    Collider* ColliderAt(int childIndex) const {
        if (collider) return collider;
        if (childIndex >= 0 && childIndex < static_cast<int>(children.size())) return children[static_cast<size_t>(childIndex)];
        return nullptr;
    }
};

} // namespace rk
