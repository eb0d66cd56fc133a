/*
 * Reads an input file into the frames a run plays. Load reads the bytes and hands them to Parse,
 * which looks at the first non-blank line to choose a form: ParseRecording takes one JSON object
 * per line and keeps each frame's values as written, while ParseSpans reads one document and works
 * out every frame from the spans that cover it. The small readers check a value each and report a
 * problem through Fail, which throws; Parse turns that into its returned message. Results gather
 * in locals and reach the InputScript only once everything has parsed.
 */
#include "platform/input/InputScript.h"

#include "platform/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace rk {

namespace {

// One frame at 60 per second, used when a script gives no "dt".
constexpr float kDefaultSpanDt = 0.0166667f;
// Must stay the same text that InputRecorder::Open writes in its header, or recordings are no
// longer recognised.
constexpr std::string_view kRecordingFormat = "rollkey-recording";
constexpr std::string_view kScriptFormat = "rollkey-input";

/// A problem in one place of the file; caught at the entry points and turned into a message.
struct ScriptError {
    std::string message;
};

// Being noreturn lets callers use a value right after its check without an else. ScriptError has
// no std::exception base, so only a handler that names it, as in Parse, or a catch-all stops it.
[[noreturn]] void Fail(std::string message) { throw ScriptError{std::move(message)}; }

std::string Shown(const Json& v) { return ShortJson(v, 60); }

// Refuses fields that are not in `allowed`, so a misspelt "hodl" is an error that lists the valid
// names instead of a span that silently does nothing. Only the object's own keys are looked at,
// not those of nested objects.
void CheckFields(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string names;
        for (std::string_view a : allowed) names += (names.empty() ? "\"" : ", \"") + std::string(a) + "\"";
        Fail(where + "unknown field \"" + key + "\" (fields: " + names + ")");
    }
}

float ReadNumber(const Json& v, const std::string& what, const std::string& where) {
    if (!v.is_number()) Fail(where + what + ": expected a number, got " + Shown(v));
    const double d = v.get<double>();
    if (!std::isfinite(d)) Fail(where + what + ": expected a finite number, got " + Shown(v));
    // A recorded number is the exact double of a float, so narrowing it gives back the same float.
    return static_cast<float>(d);
}

float ReadDuration(const Json& v, const std::string& where) {
    const float dt = ReadNumber(v, "\"dt\"", where);
    if (dt < 0) Fail(where + "\"dt\": expected a frame duration of 0 seconds or more, got " + Shown(v));
    return dt;
}

// Adds the named keys to `out` without clearing it; a key listed twice just sets its bit again.
// KeyCode::None is refused like an unknown name, as it stands for no key.
void ReadKeys(const Json& v, const char* field, KeySet& out, const std::string& where) {
    if (!v.is_array()) Fail(where + "\"" + field + "\": expected a list of key names such as [\"Space\", \"W\"], got " + Shown(v));
    for (const Json& k : v) {
        if (!k.is_string()) Fail(where + "\"" + field + "\": expected a key name, got " + Shown(k));
        const auto key = KeyFromName(k.get_ref<const std::string&>());
        if (!key || *key == KeyCode::None)
            Fail(where + "\"" + field + "\": unknown key " + Shown(k) +
                 " (keys are named like \"Space\", \"W\", \"LeftArrow\", \"Mouse0\")");
        out.set(static_cast<size_t>(*key));
    }
}

/// Reads {"Horizontal": h, "Vertical": v}; `given` marks the axes present.
void ReadAxes(const Json& v, std::array<float, kInputAxisCount>& out, std::array<bool, kInputAxisCount>& given, const std::string& where) {
    if (!v.is_object()) Fail(where + "\"axes\": expected an object such as {\"Horizontal\": 1}, got " + Shown(v));
    for (const auto& [name, value] : v.items()) {
        const auto axis = AxisFromName(name);
        if (!axis) Fail(where + "\"axes\": unknown axis \"" + name + "\" (axes: \"Horizontal\", \"Vertical\")");
        const float f = ReadNumber(value, "\"axes\"." + name, where);
        if (f < -1 || f > 1) Fail(where + "\"axes\"." + name + ": expected a number from -1 to 1, got " + Shown(value));
        out[static_cast<size_t>(*axis)] = f;
        // Tells an explicit 0 from an axis that was not named. ParseSpans needs the difference;
        // ParseRecording ignores it, because there an absent axis is simply 0.
        given[static_cast<size_t>(*axis)] = true;
    }
}

Vec2 ReadVec2(const Json& v, const char* field, const std::string& where) {
    if (!v.is_array() || v.size() != 2) Fail(where + "\"" + field + "\": expected 2 numbers, got " + Shown(v));
    return {ReadNumber(v[0], std::string("\"") + field + "\"", where), ReadNumber(v[1], std::string("\"") + field + "\"", where)};
}

std::string ReadText(const Json& v, const std::string& where) {
    if (!v.is_string()) Fail(where + "\"text\": expected a text, got " + Shown(v));
    return v.get<std::string>();
}

bool ReadFlag(const Json& v, const char* field, const std::string& where) {
    if (!v.is_boolean()) Fail(where + "\"" + field + "\": expected true or false, got " + Shown(v));
    return v.get<bool>();
}

// The line and column in the message count within `text`. For a recording that is a single line,
// so the line in the file comes from `where`.
Json ParseJson(std::string_view text, const std::string& where) {
    Json j;
    if (auto bad = ParseJsonText(text, j))
        Fail(where + "not valid JSON: line " + std::to_string(bad->line) + ", column " + std::to_string(bad->column) + ": " + bad->message);
    return j;
}

// The first non-blank line is the header and each later one a frame. Parse has already checked the
// header's "format", so only its other fields are checked here. A header with no frames after it
// is accepted and gives an empty run.
void ParseRecording(std::string_view text, const std::string& file, std::vector<InputFrame>& frames, InputBindings& bindings,
                    std::optional<std::string>& store) {
    size_t lineNo = 0;
    size_t pos = 0;
    bool header = true;
    Vec2 pointer{0, 0};
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // May step past the end when the last line has no newline; the loop condition then ends
        // the reading.
        pos = end + 1;
        // Counted before blank lines are skipped, so that messages give the line number an editor
        // shows.
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        const std::string where = file + ":" + std::to_string(lineNo) + ": ";
        const Json j = ParseJson(line, where);
        if (!j.is_object()) Fail(where + "expected one JSON object per line, got " + Shown(j));
        if (header) {
            header = false;
            CheckFields(j, {"format", "version", "bindings", "store"}, where);
            // The contains test has to come first: operator[] on a const Json must not be given a
            // missing key. The same holds for the other lookups here.
            if (!j.contains("version") || j["version"] != 1)
                Fail(where + "unsupported recording version " + (j.contains("version") ? Shown(j["version"]) : "(none)") +
                     ": this build reads version 1");
            // Starting from the defaults means an action the header doesn't name keeps its default
            // keys, and a header without "bindings" still yields a full set.
            bindings = InputBindings::Defaults();
            if (j.contains("bindings")) {
                if (!j["bindings"].is_object()) Fail(where + "\"bindings\" must be an object of action names, got " + Shown(j["bindings"]));
                for (const auto& [name, value] : j["bindings"].items()) {
                    int action = 0;
                    while (action < kInputActionCount && ActionName(static_cast<InputAction>(action)) != name) ++action;
                    // The search stops at kInputActionCount when no name matched, which is one
                    // past the last valid action.
                    if (action == kInputActionCount) Fail(where + "\"bindings\": no action is named \"" + name + "\"");
                    if (!value.is_string() || !bindings.Decode(static_cast<InputAction>(action), value.get<std::string>()))
                        Fail(where + "\"bindings\"." + name +
                             ": expected four key names (keyboard, keyboard, gamepad, gamepad) joined by commas, got " + Shown(value));
                }
            }
            if (j.contains("store")) {
                if (!j["store"].is_object()) Fail(where + "\"store\" must be an object of saved values, got " + Shown(j["store"]));
                // Kept as compact text made anew from the parsed object, so spacing may differ
                // from the file's.
                store = j["store"].dump();
            }
            continue;
        }
        CheckFields(j, {"dt", "keys", "down", "up", "axes", "pointer", "move", "scroll", "text", "focusLost"}, where);
        if (!j.contains("dt")) Fail(where + "a frame needs \"dt\", its duration in seconds");
        InputFrame f;
        f.dt = ReadDuration(j["dt"], where);
        if (j.contains("keys")) ReadKeys(j["keys"], "keys", f.state.held, where);
        if (j.contains("down")) ReadKeys(j["down"], "down", f.state.down, where);
        if (j.contains("up")) ReadKeys(j["up"], "up", f.state.up, where);
        if (j.contains("axes")) {
            std::array<bool, kInputAxisCount> given{};
            ReadAxes(j["axes"], f.state.axes, given, where);
        }
        // `pointer` lives outside the loop, so a frame without the field takes the last position
        // given. The other fields fall back to InputState's empty values.
        if (j.contains("pointer")) pointer = ReadVec2(j["pointer"], "pointer", where);
        f.state.pointer = pointer;
        if (j.contains("move")) f.state.pointerDelta = ReadVec2(j["move"], "move", where);
        if (j.contains("scroll")) f.state.scroll = ReadNumber(j["scroll"], "\"scroll\"", where);
        if (j.contains("text")) f.state.text = ReadText(j["text"], where);
        if (j.contains("focusLost")) f.state.focusLost = ReadFlag(j["focusLost"], "focusLost", where);
        frames.push_back(std::move(f));
    }
    if (header) Fail(file + ": empty input file");
}

// Tested as long long before the cast, so a huge number is refused instead of wrapping into a
// valid int. The limit of 10,000,000 also bounds how many frames ParseSpans builds.
int ReadFrameNumber(const Json& v, const char* field, const std::string& where) {
    if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 10'000'000)
        Fail(where + "\"" + field + "\": expected a frame number from 1, got " + Shown(v));
    return static_cast<int>(v.get<long long>());
}

// One entry of "spans" after checking; "at" is stored as from == to. The `axesGiven` marks let a
// span set an axis to 0 over an earlier span's value, and an empty `pointer` leaves the position
// alone.
struct Span {
    int from = 0, to = 0;
    KeySet hold;
    std::array<float, kInputAxisCount> axes{};
    std::array<bool, kInputAxisCount> axesGiven{};
    std::optional<Vec2> pointer;
    std::string text;
    bool focusLost = false;
};

// Works in two passes. The first checks every span and finds the last frame covered; the second
// builds frames 1 to count, going through the spans in list order for each, which is what makes
// the later span win for axes and pointer.
void ParseSpans(const Json& doc, const std::string& file, std::vector<InputFrame>& frames) {
    const std::string top = file + ": ";
    CheckFields(doc, {"format", "dt", "frames", "spans"}, top);
    const float dt = doc.contains("dt") ? ReadDuration(doc["dt"], top) : kDefaultSpanDt;
    if (!doc.contains("spans") || !doc["spans"].is_array())
        Fail(top + "\"spans\": expected a list of spans such as [{\"from\": 1, \"to\": 60, \"hold\": [\"W\"]}]");
    std::vector<Span> spans;
    int last = 0;
    const Json& list = doc["spans"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = file + ": spans[" + std::to_string(i) + "]: ";
        const Json& s = list[i];
        if (!s.is_object()) Fail(where + "expected an object such as {\"from\": 1, \"to\": 60, \"hold\": [\"W\"]}, got " + Shown(s));
        CheckFields(s, {"from", "to", "at", "hold", "axes", "pointer", "text", "focusLost"}, where);
        Span span;
        if (s.contains("at")) {
            if (s.contains("from") || s.contains("to")) Fail(where + "give either \"at\" or \"from\" and \"to\"");
            span.from = span.to = ReadFrameNumber(s["at"], "at", where);
        } else {
            if (!s.contains("from") || !s.contains("to"))
                Fail(where + "a span needs \"from\" and \"to\" (frame numbers from 1), or \"at\"");
            span.from = ReadFrameNumber(s["from"], "from", where);
            span.to = ReadFrameNumber(s["to"], "to", where);
            if (span.to < span.from)
                Fail(where + "\"to\" (" + std::to_string(span.to) + ") is before \"from\" (" + std::to_string(span.from) + ")");
        }
        if (s.contains("hold")) ReadKeys(s["hold"], "hold", span.hold, where);
        if (s.contains("axes")) ReadAxes(s["axes"], span.axes, span.axesGiven, where);
        if (s.contains("pointer")) span.pointer = ReadVec2(s["pointer"], "pointer", where);
        if (s.contains("text")) span.text = ReadText(s["text"], where);
        if (s.contains("focusLost")) span.focusLost = ReadFlag(s["focusLost"], "focusLost", where);
        last = std::max(last, span.to);
        spans.push_back(std::move(span));
    }
    int count = last;
    if (doc.contains("frames")) {
        const Json& n = doc["frames"];
        if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > 10'000'000)
            Fail(top + "\"frames\": expected a number of frames, got " + Shown(n));
        // Replaces the length found from the spans. With spans ending at 120, "frames": 300 adds
        // 180 frames without keys, while "frames": 60 cuts the run short.
        count = static_cast<int>(n.get<long long>());
    }

    frames.reserve(static_cast<size_t>(count));
    // Starts empty, so keys held in frame 1 also go down in it.
    KeySet previous;
    Vec2 pointer{0, 0};
    for (int frame = 1; frame <= count; ++frame) {
        InputFrame f;
        f.dt = dt;
        // Fresh for each frame, so the stick returns to 0 where no span gives it. `pointer`,
        // declared outside the loop, keeps its value instead.
        std::array<float, kInputAxisCount> stick{};
        for (const Span& s : spans) {
            if (frame < s.from || frame > s.to) continue;
            f.state.held |= s.hold;
            for (size_t a = 0; a < kInputAxisCount; ++a)
                if (s.axesGiven[a]) stick[a] = s.axes[a];
            if (s.pointer) pointer = *s.pointer;
            // Added in every frame the span covers: "a" from 5 to 7 types three letters, so text
            // to be typed once belongs in an "at" span.
            f.state.text += s.text;
            // Once, in the span's first frame: focus is lost at a moment, not held.
            f.state.focusLost = f.state.focusLost || (s.focusLost && frame == s.from);
        }
        // Compares with the frame before: W held from 10 to 60 is in `down` at frame 10 and in
        // `up` at frame 61, if the run gets that far. Spans 1 to 5 and 6 to 10 holding the same
        // key join into one press, with no edge between them.
        f.state.down = f.state.held & ~previous;
        f.state.up = previous & ~f.state.held;
        // Done after all spans are merged, because the keys of one may combine with the stick of
        // another: W with a Vertical of -0.5 gives 1, the larger magnitude.
        for (size_t a = 0; a < kInputAxisCount; ++a)
            f.state.axes[a] = CombineAxes(KeyboardAxis(f.state.held, static_cast<InputAxis>(a)), stick[a]);
        f.state.pointer = pointer;
        previous = f.state.held;
        frames.push_back(std::move(f));
    }
}

} // namespace

// Returns nothing on success. On failure it returns before `out` is touched.
std::optional<std::string> InputScript::Parse(std::string_view text, const std::string& fileName, InputScript& out) {
    std::vector<InputFrame> frames;
    std::optional<InputBindings> bindings;
    std::optional<std::string> store;
    try {
        // A recording's first line is a complete object; a hand-written script is one document
        // that usually spans many lines. Read the first line alone to tell them apart.
        const size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) Fail(fileName + ": empty input file");
        const size_t lineEnd = text.find('\n', start);
        const std::string_view firstLine = text.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        Json first;
        // A failure here is no error: the first line of a script may be just an opening brace. The
        // whole text is then parsed below, and that parse reports any real mistake.
        const bool firstParses = !ParseJsonText(firstLine, first);
        if (firstParses && first.is_object() && first.contains("format") && first["format"] == kRecordingFormat) {
            // Gets the whole text, not the part from `start`, so leading blank lines still count
            // in line numbers. The emplace makes the bindings present, which marks the result as a
            // recording; for a script they stay empty.
            ParseRecording(text, fileName, frames, bindings.emplace(), store);
        } else {
            const Json doc = ParseJson(text, fileName + ": ");
            if (!doc.is_object() || !doc.contains("format"))
                Fail(fileName +
                     ": not an input file: expected {\"format\": \"rollkey-input\", ...} or a recording whose first line is {\"format\": "
                     "\"rollkey-recording\", \"version\": 1}");
            if (doc["format"] != kScriptFormat)
                Fail(fileName + ": unknown input file format " + Shown(doc["format"]) +
                     " (expected \"rollkey-input\" or \"rollkey-recording\")");
            ParseSpans(doc, fileName, frames);
        }
    } catch (const ScriptError& e) {
        return e.message;
    }
    // All three are replaced, so loading a script over a recording also clears the old bindings
    // and store.
    out.frames_ = std::move(frames);
    out.bindings_ = std::move(bindings);
    out.store_ = std::move(store);
    return std::nullopt;
}

// Opened in binary so the bytes arrive untranslated; the carriage returns of Windows line ends are
// whitespace to the parsers. An empty file is reported by Parse.
std::optional<std::string> InputScript::Load(const std::string& path, InputScript& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot open input file: " + std::strerror(errno);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return path + ": cannot read input file: " + std::strerror(errno);
    return Parse(content.str(), path, out);
}

} // namespace rk
