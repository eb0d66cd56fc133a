#pragma once

#include "platform/input/InputBindings.h"
#include "platform/input/InputState.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace rk {

/// Writes a recording (the JSON-lines form described at InputScript) one frame at a time.
/// Each frame is flushed as it is written, so a run that ends abruptly keeps every frame up to
/// its last; reading the file back with InputScript gives the very states and durations written.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Creates (or truncates) `path` and writes the header line, which keeps the `bindings` the
    /// run is played with when they are not the defaults, and the store's values when given (a
    /// PrefsStore::Snapshot text); the message on failure. Without `flushEachFrame` the frames
    /// are written in the C library's blocks (a file that is only of use whole, once closed).
    std::optional<std::string> Open(const std::string& path, const InputBindings& bindings = InputBindings::Defaults(),
                                    std::string_view storeSnapshot = {}, bool flushEachFrame = true);
    /// Appends one frame of `dt` real seconds. On a failed write the file is closed and the
    /// message naming it and the system's reason is returned; later calls do nothing.
    std::optional<std::string> Write(float dt, const InputState& state);
    /// Flushes and closes the file (a no-op when not open); the message when what was still
    /// buffered could not be written.
    std::optional<std::string> Close();

    /// True between a successful Open and Close (or a failed write).
    bool IsOpen() const { return file_ != nullptr; }
    /// The file last opened.
    const std::string& Path() const { return path_; }

private:
    void Format(float dt, const InputState& state);

    std::FILE* file_ = nullptr;
    bool flushEachFrame_ = true;
    std::string path_;
    std::string line_; ///< reused for every frame, so writing allocates nothing in steady state
    Vec2 lastPointer_{0, 0};
};

} // namespace rk
