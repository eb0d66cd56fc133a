/*
 * Turns each frame's InputState into one line of JSON in a file that InputScript reads back. Open
 * writes the header line, each Write has Format fill line_ and hands that to fwrite, and Close
 * ends the file. Fields holding their empty value are left out, and so is a pointer equal to
 * lastPointer_, so the lines must be read in order from the header on. A failure comes back as a
 * message and leaves the recorder closed, after which Write does nothing until the next successful
 * Open.
 */
#include "platform/input/InputRecorder.h"

#include "platform/input/InputBindings.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rk {

namespace {

/// Appends the shortest text that reads back as the same double; a float converts to a double
/// exactly, so it reads back as the very same float.
void AppendNumber(std::string& out, float value) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // to_chars cannot run out of room and its error code needs no check.
    char buffer[32];
    // JSON has no NaN or infinity; such a value is written as 0 so that the line stays readable.
    const double d = std::isfinite(value) ? static_cast<double>(value) : 0.0;
    if (d == 0 && std::signbit(d)) {
        out += "-0.0"; // "-0" would read back as the integer 0
        return;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    out.append(buffer, result.ptr);
}

/// Zero in the sense of "absent from the line": +0 only, so that -0 is written and survives.
bool IsPlusZero(float v) { return std::bit_cast<std::uint32_t>(v) == 0; }

// Compares bits because == takes 0 and -0 for equal, and a pointer that changed from one to the
// other would then be left out.
bool SameBits(Vec2 a, Vec2 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
        std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

void AppendKeys(std::string& out, const char* field, const KeySet& keys) {
    if (keys.none()) return;
    out += ",\"";
    out += field;
    out += "\":[";
    bool first = true;
    for (int k = 0; k < kKeyCodeCount; ++k) {
        if (!keys[static_cast<size_t>(k)]) continue;
        if (!first) out += ',';
        first = false;
        out += '"';
        out += KeyName(static_cast<KeyCode>(k));
        out += '"';
    }
    out += ']';
}

void AppendPair(std::string& out, const char* field, Vec2 v) {
    out += ",\"";
    out += field;
    out += "\":[";
    AppendNumber(out, v.x);
    out += ',';
    AppendNumber(out, v.y);
    out += ']';
}

void AppendString(std::string& out, const std::string& text) {
    out += '"';
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass the c < 0x20
        // test; unsigned, it is copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                // The two hex digits of the byte: 0x1b gives kHex[1] and kHex[11], so the escape
                // ends in 001b.
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

} // namespace

// The message is dropped here; to learn whether the last buffered frames were written, call Close
// first.
InputRecorder::~InputRecorder() { Close(); }

std::optional<std::string> InputRecorder::Open(const std::string& path, const InputBindings& bindings, std::string_view storeSnapshot,
                                               bool flushEachFrame) {
    // A recording still open is ended first, or its handle would be lost when file_ is set.
    Close();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return path + ": cannot create the input recording: " + std::strerror(errno);
    file_ = f;
    path_ = path;
    flushEachFrame_ = flushEachFrame;
    // ParseRecording also starts with the pointer at 0, 0. The two must agree, since a first frame
    // at that position writes no pointer.
    lastPointer_ = {0, 0};
    line_.reserve(512);
    std::string header = "{\"format\":\"rollkey-recording\",\"version\":1";
    if (!(bindings == InputBindings::Defaults())) {
        header += ",\"bindings\":{";
        for (int a = 0; a < kInputActionCount; ++a) {
            const auto action = static_cast<InputAction>(a);
            header += (a ? ",\"" : "\"") + std::string(ActionName(action)) + "\":\"" + bindings.Encode(action) + "\"";
        }
        header += "}";
    }
    if (!storeSnapshot.empty()) {
        header += ",\"store\":";
        // Spliced in as it is, so it must be a JSON object on a single line: the reader parses the
        // file line by line.
        header += storeSnapshot;
    }
    header += "}\n";
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size() || std::fflush(file_) != 0) {
        // Copied before Close, whose fclose may change errno.
        const std::string reason = std::strerror(errno);
        Close();
        return path + ": cannot write the input recording: " + reason;
    }
    return std::nullopt;
}

void InputRecorder::Format(float dt, const InputState& state) {
    line_.clear();
    line_ += "{\"dt\":";
    AppendNumber(line_, dt);
    AppendKeys(line_, "keys", state.held);
    AppendKeys(line_, "down", state.down);
    AppendKeys(line_, "up", state.up);
    if (!IsPlusZero(state.axes[0]) || !IsPlusZero(state.axes[1])) {
        line_ += ",\"axes\":{";
        bool first = true;
        for (int a = 0; a < kInputAxisCount; ++a) {
            if (IsPlusZero(state.axes[static_cast<size_t>(a)])) continue;
            if (!first) line_ += ',';
            first = false;
            line_ += '"';
            line_ += AxisName(static_cast<InputAxis>(a));
            line_ += "\":";
            AppendNumber(line_, state.axes[static_cast<size_t>(a)]);
        }
        line_ += '}';
    }
    if (!SameBits(state.pointer, lastPointer_)) AppendPair(line_, "pointer", state.pointer);
    if (!IsPlusZero(state.pointerDelta.x) || !IsPlusZero(state.pointerDelta.y)) AppendPair(line_, "move", state.pointerDelta);
    if (!IsPlusZero(state.scroll)) {
        line_ += ",\"scroll\":";
        AppendNumber(line_, state.scroll);
    }
    if (!state.text.empty()) {
        line_ += ",\"text\":";
        AppendString(line_, state.text);
    }
    if (state.focusLost) line_ += ",\"focusLost\":true";
    line_ += "}\n";
}

std::optional<std::string> InputRecorder::Write(float dt, const InputState& state) {
    if (!file_) return std::nullopt;
    Format(dt, state);
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size() || (flushEachFrame_ && std::fflush(file_) != 0)) {
        const std::string reason = std::strerror(errno);
        Close();
        return path_ + ": writing the input recording failed (" + reason + "); recording stopped";
    }
    // Moves on only after the line was written, so it matches the pointer a reader has reached at
    // this point.
    lastPointer_ = state.pointer;
    return std::nullopt;
}

std::optional<std::string> InputRecorder::Close() {
    if (!file_) return std::nullopt;
    // fclose gives up the stream even when it fails, so file_ is cleared either way and never
    // closed twice.
    const bool written = std::fclose(file_) == 0;
    file_ = nullptr;
    if (written) return std::nullopt;
    return path_ + ": writing the input recording failed (" + std::strerror(errno) + ")";
}

} // namespace rk
