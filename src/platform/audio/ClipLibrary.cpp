/*
 * Finds clips by name and keeps each one it makes, so later requests for the same source return
 * the same object. Get prefers a WAV file and falls back to Synthesised; both return a pointer to
 * a clip the library owns, or null. Failures are not kept, so a later call tries again.
 */
#include "platform/audio/ClipLibrary.h"

#include "platform/audio/ClipSynth.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/data/ContentLibrary.h"

#include <filesystem>

namespace rk {

ClipLibrary::ClipLibrary() = default;

ClipLibrary::~ClipLibrary() = default;

AudioClip* ClipLibrary::Synthesised(std::string_view name) {
    // The prefix keeps a synthesised sound and a file of the same name apart in the one map.
    const std::string key = "synth:" + std::string(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
    std::unique_ptr<AudioClip> clip;
    // A piece number of 0 means the name is not a piece, and ClipSynth is asked instead.
    if (const int piece = MusicSynth::PieceNumber(name)) {
        // A piece is made as it plays, a block at a time, when it is first mixed (never in headless runs).
        clip = std::make_unique<AudioClip>(std::string(name), 2, MusicSynth::Frames(piece), [piece] { return MusicSynth::Stream(piece); });
    } else {
        std::optional<SynthClip> made = ClipSynth::Make(name);
        if (!made) return nullptr;
        clip = std::make_unique<AudioClip>(std::string(name), made->channels, std::move(made->samples));
    }
    return clips_.emplace(key, std::move(clip)).first->second.get();
}

AudioClip* ClipLibrary::Get(std::string_view name, const ContentLibrary& content, std::string& error) {
    // Checked first, because the name becomes part of a path below.
    if (!ContentLibrary::IsPlainName(name)) {
        error.assign("\"").append(name).append("\" is not a clip name (no folders, no \"..\")");
        return nullptr;
    }
    const std::string relative = "clips/" + std::string(name) + ".wav";
    const std::filesystem::path file = std::filesystem::path(content.AssetsDir()) / relative;
    // The disk is looked at on every call, before the map: a file added after the synthesised clip
    // was handed out wins from the next call on.
    if (std::filesystem::exists(file)) {
        // Normalising makes assets/./clips/Coin.wav and assets/clips/Coin.wav one key.
        const std::string key = "file:" + file.lexically_normal().string();
        if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
        std::string why;
        std::optional<SynthClip> read = WavFile::Read(file.string(), why);
        if (!read) {
            error = content.DisplayPath(relative) + ": " + why;
            return nullptr;
        }
        if (read->samples.empty()) {
            error = content.DisplayPath(relative) + ": the file holds no samples";
            return nullptr;
        }
        auto clip = std::make_unique<AudioClip>(std::string(name), read->channels, std::move(read->samples));
        return clips_.emplace(key, std::move(clip)).first->second.get();
    }
    if (AudioClip* made = Synthesised(name)) return made;
    std::string known;
    for (const auto& n : ClipSynth::Names()) known += (known.empty() ? "" : ", ") + n;
    error = "no clip \"" + std::string(name) + "\": " + content.DisplayPath(relative) +
        " does not exist and no sound of that name is synthesised (" + known + ")";
    return nullptr;
}

} // namespace rk
