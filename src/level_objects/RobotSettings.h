#pragma once

#include "platform/core/Math.h"
#include "platform/data/DataAsset.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class ObjectTemplate;

/// Tuning shared by robots; set only by its authored data.
class RobotSettings : public DataAsset {
public:
    /// What a non-explosive robot may drop when damaged (a template with a Body), or none.
    const ObjectTemplate* Coin() const { return coin; }
    /// The colour a damaged robot drifts toward.
    Rgba DamagedColor() const { return damagedColor; }
    /// Probability of a drop when a non-explosive robot is damaged (0: never; above 1: always).
    float CoinsDropChanse() const { return coinsDropChanse; }
    /// Least contact speed that damages a robot; also the damage a wind zone deals.
    float MinRealtiveVelosity() const { return minRealtiveVelosity; }
    /// The effect spawned where an explosive robot is damaged, or none.
    const ObjectTemplate* ExplosiveParticles() const { return explosiveParticles; }
    /// Explosion force per unit of mass of each body hit.
    float ExplosiveForce() const { return explosiveForce; }
    /// Radius of the explosion, world units.
    float ExplosiveRadius() const { return explosiveRadius; }

    static void Describe(TypeBuilder<RobotSettings>& t);

private:
    const ObjectTemplate* coin = nullptr;
    Rgba damagedColor{1, 0, 0, 1};
    float coinsDropChanse = 0.1f;
    float minRealtiveVelosity = 0.1f;
    const ObjectTemplate* explosiveParticles = nullptr;
    float explosiveForce = 100;
    float explosiveRadius = 10;
};

} // namespace rk
