#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipSynth.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace rk {

/// Composes and renders the soundtrack pieces: stereo, each over a minute long, in song form
/// (intro, theme, second theme, breakdown, theme, second theme, ending) over a repeating
/// four-bar chord progression, with a lead melody (with echo), a bass line, chord pads and a
/// drum kit (kick, snare, hi-hats). Melodies come from a seeded generator that places chord
/// tones on strong beats and steps through the scale between them, and repeats its phrases,
/// so each piece is the same on every run.
///   1  116 BPM, C major, bright plucked lead, four-on-the-floor
///   2   92 BPM, A minor, soft vibrato lead, laid-back backbeat with shaker
///   3  138 BPM, D dorian, square-wave arcade lead, driving sixteenth-note bass
class MusicSynth {
public:
    /// Number of pieces (numbered from 1).
    static constexpr int kPieceCount = 3;
    /// Piece `number` (1..kPieceCount) whole, as floats (tests and tools); an empty clip for
    /// another number.
    static SynthClip Compose(int number);
    /// Piece `number` played as it is composed, a block at a time: the same samples Compose
    /// gives, from any position; null for another number.
    static std::unique_ptr<SampleStream> Stream(int number);
    /// The number of the piece a clip name ("Music2") stands for, 0 when it names none.
    static int PieceNumber(std::string_view name);
    /// The length of piece `number` in frames, known without composing it; 0 for another number.
    static size_t Frames(int number);
    /// The tempo of piece `number` in beats (quarter notes) per minute; 0 for another number.
    static float TempoBpm(int number);
};

} // namespace rk
