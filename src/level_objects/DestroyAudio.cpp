/*
 * Passes the sound template and the object's last position to a queue during destruction, instead
 * of instantiating the copy here.
 */
#include "level_objects/DestroyAudio.h"

#include "level_objects/LeaveBehindQueue.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void DestroyAudio::OnDestroy() {
    if (audioSource) LeaveBehindQueue::Of(GetScene()).Request(*audioSource, Owner().Position());
}

void DestroyAudio::Describe(TypeBuilder<DestroyAudio>& t) { t.Field("audioSource", &DestroyAudio::audioSource); }

} // namespace rk
