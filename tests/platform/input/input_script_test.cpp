/*
 * Checks the two text formats that input is read from, hand-written spans and recordings with one
 * line per frame, by turning them into frames and comparing the states. InputRecorder writes the
 * second format and InputScript reads it back, so one test sends frames through both and expects
 * the same bits. Failures come back as an optional message, empty on success, and the tests pin
 * its wording because it tells the user which file, line or span is wrong. A refused file must
 * leave the script passed in unchanged.
 */
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace rk::test {
namespace {

KeySet Keys(std::initializer_list<KeyCode> keys) {
    KeySet s;
    // A key's enum value is its bit position in the set, so listing order and duplicates make no
    // difference.
    for (KeyCode k : keys) s.set(static_cast<size_t>(k));
    return s;
}

InputScript ParseOk(const std::string& text) {
    InputScript script;
    const auto error = InputScript::Parse(text, "test.json", script);
    // The message after << is evaluated when the check fails, so the empty optional is not
    // dereferenced on success. EXPECT is used since ASSERT cannot return from a function that has
    // a result.
    EXPECT_FALSE(error) << *error;
    return script;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Equality of floats treats -0 and 0 as the same value; comparing the bits tells them apart.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST(InputScript, SpansBecomeFramesWithEdgesAndAxes) {
    // Spans may overlap and need not be in order: the one for frame 2 comes last. Both ends count,
    // so W from 2 to 4 is held for three frames.
    const InputScript s = ParseOk(R"({"format": "rollkey-input", "dt": 0.025,
        "spans": [ {"from": 2, "to": 4, "hold": ["W"]},
                   {"at": 3, "hold": ["Space", "A"]},
                   {"from": 4, "to": 5, "axes": {"Horizontal": 0.5, "Vertical": -0.25}},
                   {"at": 2, "pointer": [100, 200], "text": "hi"} ]})");
    // No "frames" is given, so the length is the last frame that a span reaches.
    ASSERT_EQ(s.FrameCount(), 5u);
    struct Case {
        int frame;
        KeySet held, down, up;
        float horizontal, vertical;
        Vec2 pointer;
        const char* text;
    };
    // Edges come from comparing neighbouring frames: W is held in frame 2 already, so in frame 3
    // only Space and A go down. The pointer keeps its position after the span that set it, while
    // the text belongs to frame 2 alone.
    const Case cases[] = {
        {1, {}, {}, {}, 0, 0, {0, 0}, ""},
        {2, Keys({KeyCode::W}), Keys({KeyCode::W}), {}, 0, 1, {100, 200}, "hi"},
        {3, Keys({KeyCode::W, KeyCode::Space, KeyCode::A}), Keys({KeyCode::Space, KeyCode::A}), {}, -1, 1, {100, 200}, ""},
        // No key on Horizontal, so the stick's 0.5 counts; on Vertical the held W (1) is
        // stronger than the stick's -0.25.
        {4, Keys({KeyCode::W}), {}, Keys({KeyCode::Space, KeyCode::A}), 0.5f, 1, {100, 200}, ""},
        {5, {}, {}, Keys({KeyCode::W}), 0.5f, -0.25f, {100, 200}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        // Files number frames from 1, the script's index starts at 0.
        const InputFrame& f = s.Frame(static_cast<size_t>(c.frame - 1));
        EXPECT_FLOAT_EQ(f.dt, 0.025f);
        EXPECT_EQ(f.state.held, c.held);
        EXPECT_EQ(f.state.down, c.down);
        EXPECT_EQ(f.state.up, c.up);
        // Index 0 is Horizontal and index 1 is Vertical.
        EXPECT_EQ(f.state.axes[0], c.horizontal);
        EXPECT_EQ(f.state.axes[1], c.vertical);
        EXPECT_EQ(f.state.pointer, c.pointer);
        EXPECT_EQ(f.state.text, c.text);
    }
}

TEST(InputScript, SpanFileLengthAndDuration) {
    struct Case {
        const char* name;
        const char* text;
        size_t frames;
        float dt;
    };
    // An explicit "frames" wins over the spans in both directions: 20 pads a script whose last
    // span ends at 2, and 2 cuts off a span that runs to 9.
    for (auto c : {Case{"length from the last span, default duration",
                        R"({"format":"rollkey-input","spans":[{"from":3,"to":7,"hold":["D"]}]})", 7, 0.0166667f},
                   Case{"explicit length beyond the spans",
                        R"({"format":"rollkey-input","frames":20,"dt":0.01,"spans":[{"at":2,"hold":["D"]}]})", 20, 0.01f},
                   Case{"explicit length cuts spans short",
                        R"({"format":"rollkey-input","frames":2,"spans":[{"from":1,"to":9,"hold":["D"]}]})", 2, 0.0166667f},
                   Case{"no spans at all", R"({"format":"rollkey-input","frames":4,"spans":[]})", 4, 0.0166667f}}) {
        SCOPED_TRACE(c.name);
        const InputScript s = ParseOk(c.text);
        ASSERT_EQ(s.FrameCount(), c.frames);
        // Durations are compared exactly. The default has to be the float 0.0166667, which is not
        // the same float as 1/60.
        for (size_t i = 0; i < s.FrameCount(); ++i) EXPECT_EQ(s.FrameDuration(i), c.dt);
    }
}

TEST(InputScript, BadFilesAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "  \n", "test.json: empty input file"},
        {"not JSON", "{\"format\": \"rollkey-input\", ", "test.json: not valid JSON"},
        {"no format", R"({"spans": []})", "test.json: not an input file"},
        {"unknown format", R"({"format": "movie"})", "test.json: unknown input file format \"movie\""},
        {"misspelt key", R"({"format":"rollkey-input","spans":[{"at":1,"hold":["Spcae"]}]})",
         "test.json: spans[0]: \"hold\": unknown key \"Spcae\" (keys are named like \"Space\", \"W\", \"LeftArrow\", \"Mouse0\")"},
        {"span ends before it starts", R"({"format":"rollkey-input","spans":[{"from":1,"to":2},{"from":10,"to":5}]})",
         "test.json: spans[1]: \"to\" (5) is before \"from\" (10)"},
        {"frame zero", R"({"format":"rollkey-input","spans":[{"at":0}]})",
         "test.json: spans[0]: \"at\": expected a frame number from 1, got 0"},
        {"unknown span field", R"({"format":"rollkey-input","spans":[{"at":1,"hodl":["W"]}]})",
         "test.json: spans[0]: unknown field \"hodl\" (fields: \"from\", \"to\", \"at\", \"hold\", \"axes\", \"pointer\", \"text\", "
         "\"focusLost\")"},
        {"axis out of range", R"({"format":"rollkey-input","spans":[{"at":1,"axes":{"Vertical":2}}]})",
         "test.json: spans[0]: \"axes\".Vertical: expected a number from -1 to 1, got 2"},
        {"unknown axis", R"({"format":"rollkey-input","spans":[{"at":1,"axes":{"Sideways":1}}]})",
         "test.json: spans[0]: \"axes\": unknown axis \"Sideways\" (axes: \"Horizontal\", \"Vertical\")"},
        {"negative duration", R"({"format":"rollkey-input","dt":-1,"spans":[]})",
         "test.json: \"dt\": expected a frame duration of 0 seconds or more, got -1"},
        {"recording of another version", "{\"format\":\"rollkey-recording\",\"version\":7}\n{\"dt\":0.02}\n",
         "test.json:1: unsupported recording version 7: this build reads version 1"},
        {"recording frame without duration", "{\"format\":\"rollkey-recording\",\"version\":1}\n{\"dt\":0.02}\n\n{\"keys\":[\"W\"]}\n",
         "test.json:4: a frame needs \"dt\", its duration in seconds"},
        {"recording line cut short", "{\"format\":\"rollkey-recording\",\"version\":1}\n{\"dt\":0.02,\"keys\":[\"W\"\n",
         "test.json:2: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript script;
        // One frame is put in first, so a parse that cleared or filled the script before failing
        // would show in the count.
        script.Append({0.5f, {}});
        const auto error = InputScript::Parse(c.text, "test.json", script);
        ASSERT_TRUE(error);
        // The message is compared as a prefix, since a longer explanation may follow, such as
        // where the JSON went wrong.
        EXPECT_EQ(error->substr(0, std::string(c.message).size()), c.message) << *error;
        EXPECT_EQ(script.FrameCount(), 1u) << "a refused file leaves the script as it was";
    }
}

TEST(InputScript, MissingFileNamesThePath) {
    InputScript script;
    const auto error = InputScript::Load("/nonexistent/dir/run.jsonl", script);
    ASSERT_TRUE(error);
    // The tail is the system's own text for a missing file, so the message carries the reason as
    // well as the path.
    EXPECT_EQ(*error, "/nonexistent/dir/run.jsonl: cannot open input file: No such file or directory");
}

TEST(InputRecorder, ReadsBackTheVeryStatesAndDurations) {
    TempDir dir;
    const std::string path = dir.File("run.jsonl");
    std::vector<InputFrame> frames;
    {
        InputFrame f;
        // 1/60, like the 1/3 below, has no exact short decimal, so the writer must print enough
        // digits for the reader to land on the same float.
        f.dt = 1.0f / 60.0f;
        f.state.held = Keys({KeyCode::W, KeyCode::Space});
        // W is held from before while Space has just gone down, so the recorder must keep the
        // edges it is given and not treat every held key as pressed.
        f.state.down = Keys({KeyCode::Space});
        f.state.axes = {0.1f, 1.0f / 3.0f};
        f.state.pointer = {640.5f, 360.25f};
        f.state.pointerDelta = {-3, 1e-7f};
        f.state.scroll = -1.5f;
        // Quotes, backslash, line break, tab and control character all need escaping in JSON, and
        // a raw line break would split the frame over two lines. The space after \x01 matters: a
        // hex escape takes in every hex digit that follows, so an "a" right behind it would become
        // part of the number.
        f.state.text = "a \"quoted\"\\ line\nwith\ttab \x01 and Привет";
        f.state.focusLost = true;
        frames.push_back(f);
    }
    {
        InputFrame f; // pointer unchanged, a tap (down and up, not held), negative zero axis
        f.dt = 0.0123456789f;
        // Mouse0 has both edges without being held, which cannot be worked out from the held keys
        // of neighbouring frames; the edges have to be stored.
        f.state.down = Keys({KeyCode::Mouse0});
        f.state.up = Keys({KeyCode::Mouse0, KeyCode::Space});
        f.state.held = Keys({KeyCode::W});
        // Negative zero and the smallest float above zero are easily lost by number formatting or
        // by a shortcut that skips values equal to 0.
        f.state.axes = {-0.0f, std::numeric_limits<float>::denorm_min()};
        f.state.pointer = {640.5f, 360.25f};
        frames.push_back(f);
    }
    {
        InputFrame f; // everything idle, pointer back at the origin
        // A duration of 0 is valid. This frame's pointer is 0,0 after 640.5,360.25, so the reader
        // must not carry the old position over.
        f.dt = 0;
        frames.push_back(f);
    }
    {
        // The recorder lives in its own block so that it is gone, and its file complete, before
        // Load reads the path.
        InputRecorder recorder;
        ASSERT_FALSE(recorder.Open(path));
        for (const InputFrame& f : frames) ASSERT_FALSE(recorder.Write(f.dt, f.state));
    }
    InputScript back;
    const auto error = InputScript::Load(path, back);
    ASSERT_FALSE(error) << *error;
    ASSERT_EQ(back.FrameCount(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const InputFrame& a = frames[i];
        const InputFrame& b = back.Frame(i);
        EXPECT_TRUE(SameBits(a.dt, b.dt));
        EXPECT_EQ(a.state, b.state);
        // Comparing the states with == would accept 0 in place of -0, so the axes are checked by
        // their bits too.
        for (size_t k = 0; k < 2; ++k) EXPECT_TRUE(SameBits(a.state.axes[k], b.state.axes[k]));
        EXPECT_TRUE(SameBits(a.state.pointerDelta.y, b.state.pointerDelta.y));
    }
    // The format is readable as documented: a header, then one line per frame.
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.substr(0, text.find('\n')), R"({"format":"rollkey-recording","version":1})");
    // W was listed first above but "Space" is written first: a key set does not remember the order
    // in which keys were added.
    EXPECT_NE(text.find(R"("keys":["Space","W"],"down":["Space"])"), std::string::npos) << text;
}

TEST(InputRecorder, UnwritablePathIsReported) {
    InputRecorder recorder;
    const auto error = recorder.Open("/nonexistent/dir/run.jsonl");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "/nonexistent/dir/run.jsonl: cannot create the input recording: No such file or directory");
    // A failed Open leaves the recorder closed, so a caller that goes on regardless meets the
    // no-op below.
    EXPECT_FALSE(recorder.IsOpen());
    EXPECT_FALSE(recorder.Write(0.02f, {})) << "writing to a recorder that is not open is a no-op";
}

TEST(InputRecorder, FullDiskIsReported) {
    // This device opens normally and then fails every write as if the disk were full. Systems
    // without it skip the test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available";
    InputRecorder recorder;
    // The error has to come from Open itself, so Open must write something and push it through to
    // the file, not leave it in a buffer for a later Write to trip over.
    const auto error = recorder.Open("/dev/full");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "/dev/full: cannot write the input recording: No space left on device");
    EXPECT_FALSE(recorder.IsOpen());
}

} // namespace
} // namespace rk::test
