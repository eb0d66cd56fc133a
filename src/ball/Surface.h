#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/DataAsset.h"
#include "platform/data/TypeBuilderFwd.h"

#include <vector>

namespace rk {

class ObjectTemplate;
class Random;

/// What a kind of level surface carries: the sounds and the effect of a hit on it and its
/// friction. Set only by its authored data; the game reads none of it yet.
class SurfaceData : public DataAsset {
public:
    /// One of the hit sounds, each equally likely, drawn from `random`; empty when none is authored.
    Ref<AudioClip> HitClip(Random& random) const;
    /// The effect thrown by a hit on the surface (nullptr when none is authored).
    const ObjectTemplate* ParticleHit() const { return particleHit; }
    /// The surface's friction factor.
    float FrictionForce() const { return frictionForce; }

    static void Describe(TypeBuilder<SurfaceData>& t);

private:
    std::vector<Ref<AudioClip>> hitClips;
    const ObjectTemplate* particleHit = nullptr;
    float frictionForce = 1;
};

/// Marks a level object whose contact with the ball throws the ball's hit particles.
class Surface : public Component {
public:
    /// The kind of surface this object is (nullptr when none is authored).
    rk::SurfaceData* SurfaceData() const { return surfaceData; }

    static void Describe(TypeBuilder<Surface>& t);

private:
    rk::SurfaceData* surfaceData = nullptr;
};

} // namespace rk
