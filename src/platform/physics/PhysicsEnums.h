#pragma once

#include "platform/data/EnumEntries.h"

#include <cstdint>
#include <span>

namespace rk {

/// Whether a query (ray cast, sphere overlap) reports trigger volumes.
enum class QueryTriggerInteraction : int {
    UseGlobal = 0, ///< follow the world's QueriesHitTriggers setting (true unless changed)
    Ignore = 1, ///< never report triggers
    Collide = 2, ///< always report triggers
};
inline constexpr EnumEntry<QueryTriggerInteraction> kQueryTriggerInteractionNames[] = {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                                                                       {"Ignore", QueryTriggerInteraction::Ignore},
                                                                                       {"Collide", QueryTriggerInteraction::Collide}};
constexpr std::span<const EnumEntry<QueryTriggerInteraction>> EnumEntries(QueryTriggerInteraction) { return kQueryTriggerInteractionNames; }

/// Per-axis freezes of a Body, in world axes; authored as a list of names
/// (["FreezePositionY", "FreezeRotation"]).
enum class BodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
inline constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
inline constexpr BodyConstraints operator&(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
/// True when every freeze of `flag` is set in `set`.
inline constexpr bool HasConstraint(BodyConstraints set, BodyConstraints flag) { return (set & flag) == flag; }
inline constexpr EnumEntry<BodyConstraints> kBodyConstraintNames[] = {{"None", BodyConstraints::None},
                                                                      {"FreezePositionX", BodyConstraints::FreezePositionX},
                                                                      {"FreezePositionY", BodyConstraints::FreezePositionY},
                                                                      {"FreezePositionZ", BodyConstraints::FreezePositionZ},
                                                                      {"FreezeRotationX", BodyConstraints::FreezeRotationX},
                                                                      {"FreezeRotationY", BodyConstraints::FreezeRotationY},
                                                                      {"FreezeRotationZ", BodyConstraints::FreezeRotationZ},
                                                                      {"FreezePosition", BodyConstraints::FreezePosition},
                                                                      {"FreezeRotation", BodyConstraints::FreezeRotation},
                                                                      {"FreezeAll", BodyConstraints::FreezeAll}};

/// How a Body's motion is tested against other colliders.
enum class CollisionDetection : int {
    Discrete = 0, ///< at the pose of each step: a small fast body may pass through a thin wall
    Continuous = 1, ///< swept between steps: for small fast bodies (the ball)
};
inline constexpr EnumEntry<CollisionDetection> kCollisionDetectionNames[] = {{"Discrete", CollisionDetection::Discrete},
                                                                             {"Continuous", CollisionDetection::Continuous}};
constexpr std::span<const EnumEntry<CollisionDetection>> EnumEntries(CollisionDetection) { return kCollisionDetectionNames; }

/// How the simulation sees a collider that code moves (a tweened or rotating platform, a
/// kinematic Body) between two steps.
enum class KinematicMotion : int {
    /// Translation and spin about the vertical axis are teleports (zero velocity: what rests on
    /// it stays where it was, a carrying trigger moves it instead); tilting is seen as angular
    /// velocity, so a tilting surface lifts what rests on it instead of sinking into it.
    Auto = 0,
    /// Every move is a teleport: the simulation sees zero velocity.
    Teleport = 1,
    /// Every move is seen as velocity: friction drags what rests on it along.
    Velocity = 2,
};
inline constexpr EnumEntry<KinematicMotion> kKinematicMotionNames[] = {
    {"Auto", KinematicMotion::Auto}, {"Teleport", KinematicMotion::Teleport}, {"Velocity", KinematicMotion::Velocity}};
constexpr std::span<const EnumEntry<KinematicMotion>> EnumEntries(KinematicMotion) { return kKinematicMotionNames; }

/// The local axis along which a capsule stands.
enum class CapsuleDirection : int { X = 0, Y = 1, Z = 2 };
inline constexpr EnumEntry<CapsuleDirection> kCapsuleDirectionNames[] = {
    {"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}};
constexpr std::span<const EnumEntry<CapsuleDirection>> EnumEntries(CapsuleDirection) { return kCapsuleDirectionNames; }

} // namespace rk
