/*
 * Turns a wind zone's on and off changes into an emission rate, by subscribing at start to the
 * zone on the same object.
 */
#include "level_objects/WindZoneParticles.h"

#include "level_objects/WindZone.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/ParticleSystem.h"

namespace rk {

void WindZoneParticles::OnCreate() { emission_ = currentParticleSystem; }

void WindZoneParticles::OnStart() {
    WindZone* zone = GetComponent<WindZone>();
    if (!zone) return;
    // The callback captures this component, so its subscription is held in a member of the same
    // component.
    windChange_ = zone->OnForceEnabledChange.Subscribe([this](bool enabled) { ChangeParticlesCount(enabled); });
    // The event reports only later changes, so a zone that starts switched off needs this direct
    // read to be shown as off.
    if (chekInStart) ChangeParticlesCount(zone->ForceEnabled());
}

void WindZoneParticles::ChangeParticlesCount(bool enabled) {
    if (ParticleSystem* particles = emission_.Get()) particles->emission.rateOverTime = enabled ? particlesCount : 0.0f;
}

void WindZoneParticles::Describe(TypeBuilder<WindZoneParticles>& t) {
    t.Field("currentParticleSystem", &WindZoneParticles::currentParticleSystem)
        .Field("particlesCount", &WindZoneParticles::particlesCount)
        .Field("chekInStart", &WindZoneParticles::chekInStart)
        .Method("ChangeParticlesCount", &WindZoneParticles::ChangeParticlesCount);
}

} // namespace rk
