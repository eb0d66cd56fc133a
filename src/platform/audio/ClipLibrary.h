#pragma once

#include "platform/audio/AudioClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rk {

class ContentLibrary;

/// The clips of a run, each made or loaded once, on first request, and kept until the library
/// ends: a content folder's WAV files (clips/<Name>.wav) and the synthesiser's sounds. A WAV
/// file of a synthesised clip's name takes its place, so content can replace any sound.
class ClipLibrary {
public:
    /// An empty library: clips are made or loaded as they are asked for.
    ClipLibrary();
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    /// The clip `name` of `content`; nullptr with `error` saying why (no such clip, a name
    /// with folders, or the WAV reader's message for a broken file, with the file's path).
    AudioClip* Get(std::string_view name, const ContentLibrary& content, std::string& error);
    /// The synthesised clip `name` (made now if not made yet), or nullptr for an unknown name.
    AudioClip* Synthesised(std::string_view name);
    /// Clips made or loaded so far.
    size_t Count() const { return clips_.size(); }

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

} // namespace rk
