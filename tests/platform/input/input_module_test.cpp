/*
 * Drives an engine's input module frame by frame and compares what a component in the scene sees
 * with expected text. Input comes from a script, or from events pushed into SDL's queue ahead of
 * the RunFrame that is to see them. InputProbe turns the state into one line per callback, so a
 * whole run compares as a list of strings. SDL's queue belongs to the process and not to an
 * engine, so LiveEngine empties it before a test pushes its own events. The last test joins both
 * ways: a live session is recorded, replayed and recorded again, and lines, game time and file
 * bytes must agree.
 */
#include "platform/input/InputTestSupport.h"
#include "platform/input/SdlInput.h"
#include "support/TestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace rk::test {
namespace {

/// Notes what components see of the input, every frame and every physics step.
struct InputProbe : Component {
    std::vector<std::string> lines;
    void OnFrame() override { Note("frame"); }
    void OnPhysicsStep() override { Note("step"); }
    void Note(const char* when) {
        // The three digits after a key name are held, went down and came up, in that order: "W110"
        // is a W pressed this frame and still held, "W100" one held from before, "W001" one just
        // released. The expected strings below depend on this order and spacing.
        const Input& in = GetInput(*this);
        std::ostringstream s;
        s << when << GetTime().FrameCount() << " W" << in.GetKey(KeyCode::W) << in.GetKeyDown(KeyCode::W) << in.GetKeyUp(KeyCode::W)
          << " Space" << in.GetKey(KeyCode::Space) << in.GetKeyDown(KeyCode::Space) << in.GetKeyUp(KeyCode::Space) << " H"
          << in.GetAxis("Horizontal") << " V" << in.GetAxis("Vertical") << " P" << in.PointerPosition().x << "," << in.PointerPosition().y
          << " d" << in.PointerDelta().x << "," << in.PointerDelta().y << " s" << in.ScrollDelta() << " t" << in.TypedText();
        lines.push_back(s.str());
    }
};

std::string ReadFile(const std::string& path) {
    // Binary mode keeps line ends as they are on disk, since recordings are compared byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A windowed run's input: an engine whose input module reads SDL's event queue.
struct LiveEngine {
    // The engine is given this registry when it is constructed. Members are constructed in
    // declaration order and destroyed in reverse, so the registry has to stay above the engine.
    TypeRegistry types;
    Engine engine{EngineConfig{FixtureContentDir(), "", 1, true}, types};
    // The engine takes ownership of the module; this reference only gives the tests its full type
    // back. The cast holds because the module handed over in the same expression is an
    // InputModule.
    InputModule& input = static_cast<InputModule&>(engine.AddModule(std::make_unique<InputModule>(true)));
    LiveEngine() {
        SDL_Event e;
        // Member initialisers run before this body, so the module has already been added, and
        // whatever was queued up to here is dropped too. Devices or events a test needs must
        // therefore come after the LiveEngine.
        while (SDL_PollEvent(&e)) {} // events of earlier tests
    }
};

void PushKey(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    // Just the key code is set and the scancode stays 0, so these tests cover lookup by key code.
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Position and relative motion are separate fields that nothing here keeps consistent; the
    // caller passes both.
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

void PushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    // Press and release differ by the event type alone; the button's state field stays zero for
    // both.
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushWheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // SDL carries the wheel both as whole steps and as a precise float. The cast drops the
    // fraction, so 0.5 would give y 0 beside preciseY 0.5; the whole numbers used here agree in
    // both.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and one byte is held back, so the text stays terminated. Longer text
    // is cut at that size, possibly within a UTF-8 character.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

TEST(InputModule, ScriptPlaysOneFrameEachAndThenIdles) {
    TestScene t;
    InputModule& input = InputOf(t.GetEngine());
    auto& probe = t.Create("Probe").AddComponent<InputProbe>();
    PlaySpans(t.GetEngine(), R"({"format":"rollkey-input","dt":0.01,"frames":3,
        "spans":[{"from":2,"to":3,"hold":["W"]},{"at":3,"hold":["Space"]}]})");
    ASSERT_TRUE(input.ScriptPlaying());
    std::vector<float> durations;
    // The duration is asked for before each step and the same value drives the step; the loop ends
    // when the script has no further frame.
    while (auto dt = input.NextScriptFrameDuration()) {
        durations.push_back(*dt);
        t.Step(1, *dt);
    }
    EXPECT_EQ(durations, (std::vector<float>{0.01f, 0.01f, 0.01f}));
    EXPECT_FALSE(input.ScriptPlaying());
    // Two frames are needed to see the end: frame 4 shows W and Space coming up, and frame 5 shows
    // that the release lasts a single frame.
    t.Step(2, 0.01f); // the script has ended: idle input, and the held W comes up
    // A step line precedes the frame line of its number, so steps run before OnFrame. With 0.01 s
    // frames a step falls in frames 2 and 4 here. Space goes down in frame 3, which has no step,
    // so no step line shows its press: step 4 already sees it come up.
    const std::vector<std::string> expected = {
        "frame1 W000 Space000 H0 V0 P0,0 d0,0 s0 t",
        "step2 W110 Space000 H0 V1 P0,0 d0,0 s0 t", // the frame's steps see the state sampled at its start
        "frame2 W110 Space000 H0 V1 P0,0 d0,0 s0 t", "frame3 W100 Space110 H0 V1 P0,0 d0,0 s0 t",
        "step4 W001 Space001 H0 V0 P0,0 d0,0 s0 t",  "frame4 W001 Space001 H0 V0 P0,0 d0,0 s0 t",
        "frame5 W000 Space000 H0 V0 P0,0 d0,0 s0 t",
    };
    EXPECT_EQ(probe.lines, expected);
}

TEST(InputModule, LoadScriptReportsBadFilesAndKeepsTheCurrentScript) {
    TestScene t;
    InputModule& input = InputOf(t.GetEngine());
    TempDir dir;
    {
        // The stream is a temporary that closes at the end of its statement, so the file is
        // complete before LoadScript reads it.
        std::ofstream(dir.File("good.json")) << R"({"format":"rollkey-input","frames":4,"spans":[]})";
        // "Jump" names an action and not a key, and "hold" takes keys.
        std::ofstream(dir.File("bad.json")) << R"({"format":"rollkey-input","spans":[{"at":1,"hold":["Jump"]}]})";
    }
    EXPECT_FALSE(input.LoadScript(dir.File("good.json")));
    const auto error = input.LoadScript(dir.File("bad.json"));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error,
              dir.File("bad.json") +
                  ": spans[0]: \"hold\": unknown key \"Jump\" (keys are named like \"Space\", \"W\", \"LeftArrow\", \"Mouse0\")");
    // The 4 frames are those of good.json, so the refused file replaced nothing.
    EXPECT_EQ(input.ScriptFrameCount(), 4u);
}

TEST(InputModule, PointerModeIsKeptHeadless) {
    TestScene t;
    InputModule& input = InputOf(t.GetEngine());
    EXPECT_TRUE(input.PointerVisible());
    EXPECT_FALSE(input.PointerLocked());
    input.SetPointerVisible(false);
    input.SetPointerLocked(true);
    // Running frames before asking again shows that a frame does not put the pointer modes back.
    t.Step(2);
    EXPECT_FALSE(input.PointerVisible());
    EXPECT_TRUE(input.PointerLocked());
}

TEST(InputModule, LiveKeysGoDownStayHeldAndComeUp) {
    LiveEngine live;
    ASSERT_EQ(live.input.DeviceError(), "");
    auto& probe = live.engine.ActiveScene().CreateObject("Probe").AddComponent<InputProbe>();
    struct Case {
        const char* name;
        std::function<void()> events;
        const char* seen;
    };
    // The cases share one engine and build on each other, so their order matters. Left and Down
    // from the arrow case are still held when D goes down: Left and D give H0, while Down keeps
    // V-1.
    const Case cases[] = {
        {"W goes down", [] { PushKey(SDL_KEYDOWN, SDLK_w); }, "W110 Space000 H0 V1"},
        {"W stays held", [] {}, "W100 Space000 H0 V1"},
        {"repeats are not presses", [] { PushKey(SDL_KEYDOWN, SDLK_w, true); }, "W100 Space000 H0 V1"},
        {"W comes up", [] { PushKey(SDL_KEYUP, SDLK_w); }, "W001 Space000 H0 V0"},
        {"a tap within one frame goes down and up",
         [] {
             // Both events are read by one RunFrame, so the key ends up not held but with both
             // edges set, which gives "Space011".
             PushKey(SDL_KEYDOWN, SDLK_SPACE);
             PushKey(SDL_KEYUP, SDLK_SPACE);
         },
         "W000 Space011 H0 V0"},
        {"arrows and WASD share the axes",
         [] {
             PushKey(SDL_KEYDOWN, SDLK_LEFT);
             PushKey(SDL_KEYDOWN, SDLK_DOWN);
         },
         "W000 Space000 H-1 V-1"},
        {"opposite keys cancel", [] { PushKey(SDL_KEYDOWN, SDLK_d); }, "W000 Space000 H0 V-1"},
        {"losing focus releases every key",
         [] {
             // W is pressed and released by the focus loss within the same frame, hence "W011".
             // The Left, Down and D held from earlier cases come up as well, which brings both
             // axes to 0.
             PushKey(SDL_KEYDOWN, SDLK_w);
             PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
         },
         "W011 Space000 H0 V0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.events();
        // A frame may add step lines ahead of its frame line; after clearing, the last line
        // belongs to the frame just run.
        probe.lines.clear();
        live.engine.RunFrame(0.01f);
        ASSERT_FALSE(probe.lines.empty());
        const std::string& line = probe.lines.back();
        // The comparison starts after the first space, which skips "frame3" and the like, and runs
        // for the length of the expected text, so pointer, wheel and text are ignored here.
        EXPECT_EQ(line.substr(line.find(' ') + 1, std::strlen(c.seen)), c.seen) << line;
    }
}

TEST(InputModule, LivePointerButtonsWheelAndText) {
    LiveEngine live;
    auto& probe = live.engine.ActiveScene().CreateObject("Probe").AddComponent<InputProbe>();
    // Two motions in one frame leave the last position, 12,25, and add up their deltas: 3+2 and
    // 4+5 give d5,9. The two texts are joined in the same way.
    PushMotion(10, 20, 3, 4);
    PushMotion(12, 25, 2, 5);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 25);
    PushWheel(2);
    PushText("é");
    PushText("!");
    live.engine.RunFrame(0.01f);
    EXPECT_EQ(probe.lines.back(), "frame1 W000 Space000 H0 V0 P12,25 d5,9 s2 té!");
    EXPECT_TRUE(live.input.GetKeyDown(KeyCode::Mouse0));
    EXPECT_TRUE(live.input.GetKey(KeyCode::Mouse0));
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 25);
    // With no new motion the position stays, while delta, scroll and text start again from nothing
    // each frame.
    live.engine.RunFrame(0.01f);
    EXPECT_EQ(probe.lines.back(), "frame2 W000 Space000 H0 V0 P12,25 d0,0 s0 t");
    EXPECT_TRUE(live.input.GetKeyUp(KeyCode::Mouse0));
    EXPECT_FALSE(live.input.GetKey(KeyCode::Mouse0));
}

TEST(InputModule, QuitAndWindowEventsReachTheEngineAndSubscribers) {
    LiveEngine live;
    std::vector<Uint32> seen;
    Subscription sub = live.input.SubscribeEvents([&seen](const SDL_Event& e) { seen.push_back(e.type); });
    PushWindowEvent(SDL_WINDOWEVENT_RESIZED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The pushed quit has no effect until a frame reads the queue.
    EXPECT_FALSE(live.engine.QuitRequested());
    live.engine.RunFrame(0.01f);
    EXPECT_TRUE(live.engine.QuitRequested());
    // Subscribers get the raw events in queue order. A resize arrives as SDL_WINDOWEVENT, its kind
    // being a field inside the event. The list must match exactly, so a stray event would fail the
    // test.
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_QUIT}));
}

TEST(InputModule, GamepadLeftStickDrivesTheAxes) {
    LiveEngine live;
    // The pad comes after the engine because LiveEngine's constructor empties the queue, and with
    // it would go the notice of a newly attached pad.
    VirtualPad pad;
    ASSERT_TRUE(pad.joystick) << SDL_GetError();
    live.engine.RunFrame(0.01f); // the module opens the pad it is told about
    struct Case {
        const char* name;
        Sint16 x, y;
        bool keyD;
        float horizontal, vertical;
    };
    // SDL's stick y grows downwards, so -32768 is full up and reads as +1. Half way is 0.5 of the
    // range but reads as 0.4482, because the travel beyond the dead zone is rescaled. In the last
    // case D's 1 replaces the stick's leftward value and is not added to it.
    for (auto c : {Case{"full right", 32767, 0, false, 1, 0}, Case{"full up is forward", 0, -32768, false, 0, 1},
                   Case{"inside the dead zone", 3000, -3000, false, 0, 0},
                   Case{"half way down-left, rescaled past the dead zone", -16384, 16384, false, -0.4482f, -0.4482f},
                   Case{"the keyboard's full value beats a weaker stick", -16384, 0, true, 1, 0}}) {
        SCOPED_TRACE(c.name);
        pad.Stick(c.x, c.y);
        if (c.keyD) PushKey(SDL_KEYDOWN, SDLK_d);
        live.engine.RunFrame(0.01f);
        EXPECT_NEAR(live.input.GetAxis(InputAxis::Horizontal), c.horizontal, 1e-3);
        EXPECT_NEAR(live.input.GetAxis(InputAxis::Vertical), c.vertical, 1e-3);
        // This release waits in the queue for the next RunFrame, so D does not carry over into
        // what follows.
        if (c.keyD) PushKey(SDL_KEYUP, SDLK_d);
    }
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    live.engine.RunFrame(0.01f);
    EXPECT_TRUE(live.input.GetKeyDown(KeyCode::GamepadSouth));
}

TEST(InputModule, LiveSessionRecordedAndReplayedGivesTheSameFrames) {
    TempDir dir;
    const std::string first = dir.File("live.jsonl"), second = dir.File("replay.jsonl");
    std::vector<std::string> liveLines;
    double liveGameTime = 0;
    {
        LiveEngine live;
        auto& probe = live.engine.ActiveScene().CreateObject("Probe").AddComponent<InputProbe>();
        ASSERT_FALSE(live.input.StartRecording(first));
        // The uneven durations, with one of 0.5 s among short ones, make the replay reproduce the
        // timing of physics steps as well as the keys.
        const float durations[] = {0.016f, 0.004f, 0.031f, 0.5f, 0.0169f, 0.02f, 0.007f};
        int frame = 0;
        for (float dt : durations) {
            // Frames 3, 5 and 6 push nothing, so the recording also holds frames in which keys are
            // merely held or idle.
            switch (frame++) {
            case 0:
                PushKey(SDL_KEYDOWN, SDLK_w);
                PushMotion(100, 50, 1, 1);
                break;
            case 1:
                PushKey(SDL_KEYDOWN, SDLK_SPACE);
                PushKey(SDL_KEYUP, SDLK_SPACE);
                break;
            case 2:
                PushKey(SDL_KEYDOWN, SDLK_a);
                PushText("x");
                break;
            case 4:
                PushKey(SDL_KEYUP, SDLK_w);
                PushWheel(-1);
                break;
            default:
                break;
            }
            live.engine.RunFrame(dt);
        }
        // Lines and time are copied out because the engine goes away at the end of this block.
        // That also ends the recording, which is loaded below with all 7 frames.
        liveLines = probe.lines;
        liveGameTime = live.engine.GetTime().GameTime();
    }
    TestScene replay;
    InputModule& input = InputOf(replay.GetEngine());
    auto& probe = replay.Create("Probe").AddComponent<InputProbe>();
    ASSERT_FALSE(input.LoadScript(first));
    ASSERT_FALSE(input.StartRecording(second));
    ASSERT_EQ(input.ScriptFrameCount(), 7u);
    // Each duration comes from the script, so the replay runs on the recorded values and not on a
    // second copy of the table.
    for (size_t i = 0; i < input.ScriptFrameCount(); ++i) replay.GetEngine().RunFrame(input.ScriptFrameDuration(i));
    // The second file must be finished before it is read for the comparison.
    input.StopRecording();
    EXPECT_EQ(probe.lines, liveLines);
    // Game time is compared exactly: a duration that lost a bit on its way through the file could
    // show up here.
    EXPECT_EQ(replay.GetEngine().GetTime().GameTime(), liveGameTime);
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

} // namespace
} // namespace rk::test
