/*
 * Describes the surface data and its component to the type system and draws a random hit sound
 * from the data's list.
 */
#include "ball/Surface.h"

#include "platform/audio/AudioCodecs.h"
#include "platform/core/Random.h"
#include "platform/data/TypeDescription.h"

namespace rk {

Ref<AudioClip> SurfaceData::HitClip(Random& random) const {
    // Keeps Range from being asked for an index into an empty list, where none exists.
    if (hitClips.empty()) return {};
    return hitClips[static_cast<size_t>(random.Range(0, static_cast<int>(hitClips.size())))];
}

void SurfaceData::Describe(TypeBuilder<SurfaceData>& t) {
    t.Field("hitClips", &SurfaceData::hitClips)
        .Field("particleHit", &SurfaceData::particleHit)
        .Field("frictionForce", &SurfaceData::frictionForce);
}

void Surface::Describe(TypeBuilder<Surface>& t) { t.Field("surfaceData", &Surface::surfaceData); }

} // namespace rk
