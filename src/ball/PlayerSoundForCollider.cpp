/*
 * Plays a random impact clip on the object's own audio source when a contact is fast enough; the
 * source is looked up once at creation and reused by later contacts.
 */
#include "ball/PlayerSoundForCollider.h"

#include "platform/audio/AudioCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/ContactInfo.h"

#include <glm/geometric.hpp>

namespace rk {

void PlayerSoundForCollider::OnCreate() { source = Ref<AudioSource>(GetComponent<AudioSource>()); }

void PlayerSoundForCollider::OnContact(const ContactInfo& contact) {
    AudioSource* s = source.Get();
    if (!s || audioClips.empty()) return;
    // The negated test also turns away equality and NaN: at the default 1, a speed of exactly 1
    // stays silent.
    if (!(glm::length(contact.relativeVelocity) > minRealtiveVelosity)) return;
    const int index = GetRandom().Range(0, static_cast<int>(audioClips.size()));
    s->SetClip(audioClips[static_cast<size_t>(index)]);
    s->Play();
}

void PlayerSoundForCollider::Describe(TypeBuilder<PlayerSoundForCollider>& t) {
    t.Field("audioClips", &PlayerSoundForCollider::audioClips).Field("minRealtiveVelosity", &PlayerSoundForCollider::minRealtiveVelosity);
}

} // namespace rk
