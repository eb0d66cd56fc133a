#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

/// Samples made by the synthesiser, at kAudioSampleRate: mono or interleaved stereo.
struct SynthClip {
    int channels = 1;
    std::vector<float> samples;
};

/// The game's sounds, made in code so no recorded audio is shipped. Every clip is the same on
/// every run and machine (its own seeded noise, no clock), peaks below full scale (no clipping),
/// and starts and ends at silence, except "Roll", which is a seamless loop.
///   Roll                  the ball rolling (2 s loop; its source sets the volume by speed)
///   Impact1 .. Impact4    contacts: soft thud, wooden knock, metal clank, heavy stone
///   Coin, Jump            pickup chime, rising jump sweep
///   ButtonPress           a floor button's clunk and confirming blip
///   Click                 an interface control's tick
///   Explosion             blast with a sub-bass boom and crackle
///   AdJingle              a short cheerful jingle for the advertisement card
///   Music1 .. Music3      soundtrack pieces (see MusicSynth)
class ClipSynth {
public:
    /// Every name the synthesiser makes, in a fixed order.
    static const std::vector<std::string>& Names();
    static bool Has(std::string_view name);
    /// The clip `name`, or nothing for a name it does not make.
    static std::optional<SynthClip> Make(std::string_view name);
};

} // namespace rk
