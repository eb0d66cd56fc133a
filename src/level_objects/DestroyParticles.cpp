/*
 * Passes the effect template and the object's last position to a queue during destruction, instead
 * of instantiating the copy here.
 */
#include "level_objects/DestroyParticles.h"

#include "level_objects/LeaveBehindQueue.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void DestroyParticles::OnDestroy() {
    if (particles) LeaveBehindQueue::Of(GetScene()).Request(*particles, Owner().Position());
}

void DestroyParticles::Describe(TypeBuilder<DestroyParticles>& t) { t.Field("particles", &DestroyParticles::particles); }

} // namespace rk
