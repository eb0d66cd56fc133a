#pragma once

#include "platform/input/InputBindings.h"
#include "platform/input/InputState.h"

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

/// One frame of scripted input: how long the frame lasted in real seconds, and its input.
struct InputFrame {
    float dt = 0; ///< real seconds
    InputState state; ///< the frame's input
};

/// The input of a run, frame by frame, read from an input file (`--input FILE`). Two forms,
/// told apart by their "format" field:
///
/// A recording (written by `--record FILE`, see InputRecorder) is JSON lines. The first line is
///     {"format": "rollkey-recording", "version": 1}
/// or, for a run played with other bindings than the defaults, names them per action as the
/// store keeps them (see InputBindings::Encode):
///     {"format": "rollkey-recording", "version": 1, "bindings": {"Jump": "J,None,GamepadSouth,None", ...}}
/// A recording replays with its bindings (the defaults when it names none), whatever the
/// player's are, so that its keys do what they did; a hand-written script plays with the player's.
/// A kept run of a level also holds the store's values at its start, "store": {...} (see
/// PrefsStore::Snapshot), which it is watched with.
/// and each further line is one frame, in order:
///     {"dt": 0.01666666753590107, "keys": ["W", "Space"], "down": ["Space"], "up": ["A"],
///      "axes": {"Horizontal": 0.5, "Vertical": 1}, "pointer": [640, 360], "move": [3, -1],
///      "scroll": 1, "text": "a"}
///  - "dt" (required): the frame's duration in real seconds, as the engine counted it;
///  - "keys": held keys; "down" / "up": keys that went down / came up since the previous frame;
///  - "axes": the final axis values; "pointer": the pointer position, absent when unchanged
///    (it starts at [0, 0]); "move": pointer motion; "scroll": wheel motion; "text": typed text;
///    "focusLost": true in a frame after the window lost the focus or was minimised.
///  Every field but "dt" is absent when empty or zero. Numbers carry enough digits to read back
///  the very float that was written, so a replay is exact.
///
/// A hand-written script is one JSON document of spans of frames:
///     {"format": "rollkey-input", "dt": 0.0166667, "frames": 300,
///      "spans": [ {"from": 10, "to": 60, "hold": ["W"]},
///                 {"at": 30, "hold": ["Space"]},
///                 {"from": 61, "to": 120, "axes": {"Horizontal": -0.5}},
///                 {"at": 1, "pointer": [100, 200]}, {"at": 5, "text": "Bob"} ]}
///  - frames count from 1, the first frame run after the script is loaded; "from" and "to" are
///    inclusive, "at": n is one frame;
///  - "dt" (default 0.0166667) is the duration of every frame; "frames" (default: the last
///    frame any span covers) is the length of the run;
///  - keys of overlapping spans add up; held keys drive the axes as the keyboard does (W gives
///    Vertical 1), and "axes" stand for the gamepad stick, combined with the keys as the stick
///    is; for "axes" and "pointer" the later span in the list wins; the pointer stays where the
///    last span put it; keys go down and come up where spans begin and end;
///  - "focusLost": true makes the window lose the focus in the span's first frame.
class InputScript {
public:
    /// Reads an input file of either form into `out`; on failure the message names the file,
    /// the line or span, and what is wrong, and `out` is left unchanged.
    static std::optional<std::string> Load(const std::string& path, InputScript& out);
    /// Same, from text; `fileName` is used in messages.
    static std::optional<std::string> Parse(std::string_view text, const std::string& fileName, InputScript& out);

    /// Number of frames the script holds.
    size_t FrameCount() const { return frames_.size(); }
    /// Frame `index` (0 is the first frame played).
    const InputFrame& Frame(size_t index) const {
        assert(index < frames_.size() && "InputScript: frame index beyond the script");
        return frames_[index];
    }
    /// Real seconds of frame `index`: what the run passes to the engine for it.
    float FrameDuration(size_t index) const { return Frame(index).dt; }
    /// Appends a frame (scripts built in code).
    void Append(InputFrame frame) { frames_.push_back(std::move(frame)); }
    /// The bindings a recording was made with; nothing for a script that plays with the player's.
    const std::optional<InputBindings>& Bindings() const { return bindings_; }
    /// The store's values a kept run started with (PrefsStore::Snapshot text); nothing otherwise.
    const std::optional<std::string>& StoreSnapshot() const { return store_; }

private:
    std::vector<InputFrame> frames_;
    std::optional<InputBindings> bindings_;
    std::optional<std::string> store_;
};

} // namespace rk
