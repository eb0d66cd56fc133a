/*
 * Polls the object's particle system and destroys the object when it is not playing.
 */
#include "level_objects/ParticleDestroyer.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/ParticleSystem.h"

namespace rk {

void ParticleDestroyer::OnCreate() { particles = Ref<ParticleSystem>(GetComponent<ParticleSystem>()); }

void ParticleDestroyer::OnPhysicsStep() {
    if (destroying_) return;
    ParticleSystem* system = particles.Get();
    // A missing system does not return here, so an object without one is destroyed too.
    if (system && system->IsPlaying()) return;
    destroying_ = true;
    Destroy(Owner());
}

void ParticleDestroyer::Describe(TypeBuilder<ParticleDestroyer>& t) { (void)t; }

} // namespace rk
