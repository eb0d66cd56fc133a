#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

#include <vector>

namespace rk {

class AudioSource;

/// An impact sound for any object with a collider and an audio source: each contact faster
/// than `minRealtiveVelosity` plays one of `audioClips`, each equally likely, on the object's
/// source from its start, cutting off the clip that source was playing.
class PlayerSoundForCollider : public Component {
public:
    std::vector<Ref<AudioClip>> audioClips; ///< authored: the impact sounds (an empty list plays nothing)
    float minRealtiveVelosity = 1; ///< impact speed the contact must exceed (strictly)

    void OnCreate() override; // takes the object's audio source
    void OnContact(const ContactInfo& contact) override; // plays a random impact sound

    static void Describe(TypeBuilder<PlayerSoundForCollider>& t);

private:
    Ref<AudioSource> source;
};

} // namespace rk
