#pragma once

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Mixer.h"

namespace rk {

class ContentLibrary;

/// The sound side of one content folder: the mixer (its groups from the content's mixer.json,
/// or Master with Music, Effects and Interface) and the clip library. It lives with its
/// ContentLibrary (`content.Shared<AudioContent>()`), so "mixer:" and "clip:" references in
/// content resolve whether or not an audio module runs, and two engines never share sounds.
class AudioContent {
public:
    /// Reads mixer.json of `content` when there is one; throws ContentError when it does not fit.
    explicit AudioContent(ContentLibrary& content);

    /// The mixer every scene's sources play into.
    Mixer& GetMixer() { return mixer_; }
    /// The clips of the run ("clip:" references).
    ClipLibrary& Clips() { return clips_; }

private:
    Mixer mixer_;
    ClipLibrary clips_;
};

} // namespace rk
