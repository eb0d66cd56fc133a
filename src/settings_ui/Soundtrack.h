#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

#include <vector>

namespace rk {

/// Background music for as long as its object lives: whenever its audio source is not
/// playing (at the first frame, when a track ends, when something stops the source), it
/// plays a track picked uniformly at random from `sounds`; the same track may come twice.
class Soundtrack : public Component {
public:
    std::vector<Ref<AudioClip>> sounds; ///< authored: the tracks, at least one

    void OnCreate() override; // takes the audio source of its own object
    void OnFrame() override; // starts the next track when none plays

    static void Describe(TypeBuilder<Soundtrack>& t);

private:
    Ref<AudioSource> source_;
};

} // namespace rk
