#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class ParticleSystem;
class WindZone;

/// Shows a wind zone's state with a particle system: emission at particlesCount per second
/// while the wind is on, none while it is off (particles already out live on). It follows
/// the WindZone on its own object from before its first frame.
class WindZoneParticles : public Component {
public:
    Ref<ParticleSystem> currentParticleSystem; ///< the particles that show the wind
    float particlesCount = 0; ///< emission rate while the wind is on
    bool chekInStart = false; ///< match the wind's state before the first frame

    void OnCreate() override; // takes the particle system's emission settings
    void OnStart() override; // follows the wind zone of its object

    /// Emission rate := particlesCount when `enabled`, 0 otherwise.
    void ChangeParticlesCount(bool enabled);

    static void Describe(TypeBuilder<WindZoneParticles>& t);

private:
    Ref<ParticleSystem> emission_;
    Subscription windChange_;
};

} // namespace rk
