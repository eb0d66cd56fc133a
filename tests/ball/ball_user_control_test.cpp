/*
 * Checks how scripted keys and axes become the ball's move direction and jump requests, and how
 * the physics steps take these up. Most tests build a BallScene, hand PlaySpans a JSON script,
 * then run frames with Step or PeakHeight and read the control and the body. Frame numbers in a
 * script count from the PlaySpans call, so that call comes after any settling and before the
 * frames it describes. Frame length matters: the cases count on a physics step of 0.02 s, so a
 * shorter frame may run no step and a longer one several.
 */
#include "ball/BallSceneSupport.h"
#include "platform/core/Log.h"

#include "support/Expect.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <bit>
#include <fstream>
#include <sstream>

namespace rk::test {
namespace {

// The span names a single frame, so Space is up again in the next one and the request has to
// outlast the key until a physics step comes.
std::string SpaceAt(int frame) {
    return R"({"format":"rollkey-input","spans":[{"at":)" + std::to_string(frame) + R"(,"hold":["Space"]}]})";
}

/// How high the ball rises above its resting height when Space goes down in the next frame,
/// with frames of `dt`; also reports the physics steps of the frame after the press.
struct JumpOutcome {
    int stepsAfterPress;
    float rise;
};
JumpOutcome PressSpace(BallScene& s, float dt) {
    // The rise is measured from here, so the ball must already rest on the floor when this is
    // called.
    const float rest = s.body->Position().y;
    PlaySpans(s.t.GetEngine(), SpaceAt(1));
    s.Step(1, dt); // the frame in which Space goes down
    const int steps = s.StepsInFrame(dt);
    // 0.8 s of frames outlasts the whole hop, which takes about 0.4 s at a launch speed of 2. The
    // cast cuts to whole frames: 40 at 0.02 s, 13 at 0.06 s.
    const float peak = s.PeakHeight(static_cast<int>(0.8f / dt), dt);
    return {steps, peak - rest};
}

TEST(BallUserControl, AJumpRequestReachesOnlyTheFirstPhysicsStepAfterIt) {
    float reference = 0; // the rise of one jump impulse, from one step per frame
    {
        BallScene s;
        s.Settle();
        // A frame as long as one physics step runs exactly one step, so here the request can be
        // neither missed nor shared between steps.
        const JumpOutcome o = PressSpace(s, 0.02f);
        ASSERT_EQ(o.stepsAfterPress, 1);
        reference = o.rise;
    }
    // A launch at 2 units per second climbs 2² / (2 × 9.81), about 0.2. A second impulse would
    // double the speed and climb four times as far, about 0.8, well past the upper bound.
    ASSERT_GT(reference, 0.15f) << "jumpPower 2 on a 1 kg ball rises about 0.2";
    ASSERT_LT(reference, 0.3f);

    struct Case {
        const char* name;
        float dt;
        int framesBeforePress; // after settling, to choose which frames run a step
        int stepsAfterPress;
        bool jumps;
    };
    const Case cases[] = {
        {"two frames per step, the next frame steps: carried", 0.01f, 0, 1, true},
        {"two frames per step, the next frame runs none: kept for the step after", 0.01f, 1, 0, true},
        {"three steps in the next frame: carried by the first only", 0.06f, 0, 3, true},
        {"a long frame of many steps: still one jump", 0.2f, 0, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallScene s;
        s.Settle(c.dt);
        // With frames of 0.01 s every other frame runs a step, so one extra frame here swaps
        // whether the frame after the press has one.
        s.Step(c.framesBeforePress, c.dt);
        const JumpOutcome o = PressSpace(s, c.dt);
        // Stops the case if the step clock has another phase than planned, because the rise would
        // then be measured for a different situation than the one named.
        ASSERT_EQ(o.stepsAfterPress, c.stepsAfterPress) << "the case's frame pattern";
        if (c.jumps) EXPECT_NEAR(o.rise, reference, 0.01f) << "a request carried into more steps would jump higher";
        else EXPECT_LT(o.rise, 0.01f);
    }
}

TEST(BallUserControl, AOneFramePressAt144FpsJumpsEveryTimeTheBallIsGrounded) {
    // At 144 frames a second about two frames in three run no physics step; a press in any of
    // them must still reach the next step. Each press falls on another phase of the step clock.
    constexpr float dt = 1.0f / 144.0f;
    BallScene s;
    s.Settle(dt);
    for (int press = 0; press < 24; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        // A step comes every 0.02 × 144 = 2.88 frames. As that is no whole number, waiting zero to
        // four extra frames moves the press around within the step cycle.
        s.Step(press % 5, dt);
        // A press in the air is consumed without a jump, so without this check an unsettled ball
        // would look like a lost press.
        ASSERT_TRUE(s.ball->IsGround());
        const float rest = s.body->Position().y;
        PlaySpans(s.t.GetEngine(), SpaceAt(1));
        const float peak = s.PeakHeight(static_cast<int>(0.8f / dt), dt);
        EXPECT_GT(peak - rest, 0.15f) << "the press was lost";
        // The step that used the request must also clear it, or it would carry over into the next
        // round of the loop.
        EXPECT_FALSE(s.control->JumpRequested());
        s.Settle(dt);
    }
}

TEST(BallUserControl, APressWhileAirborneIsDroppedNotKeptForTheLanding) {
    // A ball dropped from above the ground ray's reach, with and without a press on the way
    // down: the press is taken by a step in the air, so the two falls and landings are the same.
    constexpr float dt = 1.0f / 144.0f;
    // Returns the ball's height after each of 300 frames, with the press as the only difference
    // between two calls.
    auto fall = [&](bool press) {
        BallScene s({30, 0, 0}, ControlsType::PC, false);
        // The scene leaves the ball inactive, so it can be lifted before it takes part in the
        // simulation.
        s.ballObject->SetPosition({0, 3, 0});
        s.ballObject->SetActive(true);
        if (press) PlaySpans(s.t.GetEngine(), SpaceAt(1));
        // Three frames last about 0.0208 s, just over one step of 0.02 s, so a step falls within
        // them while the ball is still high up.
        s.Step(3, dt);
        EXPECT_FALSE(s.ball->IsGround());
        EXPECT_FALSE(s.control->JumpRequested());
        std::vector<float> heights;
        // 300 frames are about 2.1 s. The fall from 3 to the resting height takes roughly 0.7 s,
        // which leaves ample time for a late jump to show.
        for (int i = 0; i < 300; ++i) {
            s.Step(1, dt);
            heights.push_back(s.body->Position().y);
        }
        return heights;
    };
    // The floats are compared exactly, frame by frame, so even a slight deviation between the two
    // falls fails the test.
    EXPECT_EQ(fall(true), fall(false)) << "a press made in the air jumped after landing";
}

TEST(BallUserControl, SteeringFollowsTheCamera) {
    const float h = std::sqrt(0.5f);
    // Rolling the camera by 20 degrees tilts its right vector to (cos 20°, sin 20°, 0), and the
    // move keeps that height, whereas the forward vector is flattened onto the ground.
    const float s20 = std::sin(glm::radians(20.0f)), c20 = std::cos(glm::radians(20.0f));
    struct Case {
        const char* name;
        Vec3 cameraEuler;
        float vertical, horizontal; // the axes
        Vec3 move, camForward;
    };
    // The expected move is vertical × flattened forward + horizontal × right, scaled to length 1.
    // For heading -120, forward is (-0.866, 0, -0.5) and right is (-0.5, 0, 0.866). Inputs -1 and
    // 0.5 give (0.616, 0, 0.933) of length 1.118, hence (0.551, 0, 0.8345). Looking straight down
    // leaves nothing of forward once flattened, so only the sideways part remains.
    const Case cases[] = {
        {"forward rolls away from the camera", {30, 0, 0}, 1, 0, {0, 0, 1}, {0, 0, 1}},
        {"right", {30, 0, 0}, 0, 1, {1, 0, 0}, {0, 0, 1}},
        {"diagonal: halfway between forward and right", {30, 0, 0}, 1, 1, {h, 0, h}, {0, 0, 1}},
        {"back and left", {30, 0, 0}, -1, -1, {-h, 0, -h}, {0, 0, 1}},
        {"camera turned right: forward is +x", {30, 90, 0}, 1, 0, {1, 0, 0}, {1, 0, 0}},
        {"camera turned right: right is -z", {30, 90, 0}, 0, 1, {0, 0, -1}, {1, 0, 0}},
        {"camera turned around", {10, 180, 0}, 1, 0, {0, 0, -1}, {0, 0, -1}},
        {"camera turned 45 left", {30, -45, 0}, 1, 0, {-h, 0, h}, {-h, 0, h}},
        {"camera looking straight down: forward does nothing", {90, 0, 0}, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"camera looking straight down: only sideways moves", {90, 0, 0}, 1, 1, {1, 0, 0}, {0, 0, 0}},
        {"rolled camera: right tilts with the roll", {0, 0, 20}, 0, 1, {c20, s20, 0}, {0, 0, 1}},
        {"no input", {30, 0, 0}, 0, 0, {0, 0, 0}, {0, 0, 1}},
        {"input below 1e-5 counts as none", {30, 0, 0}, 0.000001f, 0.000001f, {0, 0, 0}, {0, 0, 1}},
        {"a light push drives as hard as a full one", {30, 0, 0}, 0.001f, 0, {0, 0, 1}, {0, 0, 1}},
        {"half forward, a little right: only the direction counts", {30, 0, 0}, 0.3f, 0.1f, glm::normalize(Vec3{0.1f, 0, 0.3f}), {0, 0, 1}},
        // The headings and inputs Ball_test.cpp rolls the ball along (camera 30 degrees down):
        // together the two tables cover input to travel.
        {"heading 0, forward", {30, 0, 0}, 1, 0, {0, 0, 1}, {0, 0, 1}},
        {"heading 90, forward", {30, 90, 0}, 1, 0, {1, 0, 0}, {1, 0, 0}},
        {"heading 45, right", {30, 45, 0}, 0, 1, {h, 0, -h}, {h, 0, h}},
        {"heading 180, forward and right", {30, 180, 0}, 1, 1, {-h, 0, -h}, {0, 0, -1}},
        {"heading -120, back and half right", {30, -120, 0}, -1, 0.5f, {0.5510f, 0, 0.8345f}, {-0.8660f, 0, -0.5f}},
        {"heading 300, left", {30, 300, 0}, 0, -1, {-0.5f, 0, -0.8660f}, {-0.8660f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallScene s(c.cameraEuler);
        // std::to_string writes six decimals, so 0.000001 still reaches the script as a nonzero
        // value; a smaller input could turn into plain zero and no longer test the threshold.
        PlaySpans(s.t.GetEngine(),
                  R"({"format":"rollkey-input","spans":[{"at":1,"axes":{"Vertical":)" + std::to_string(c.vertical) + R"(,"Horizontal":)" +
                      std::to_string(c.horizontal) + "}}]}");
        s.Step(1, 0.02f);
        ExpectNear(s.control->MoveDirection(), c.move);
        ExpectNear(s.control->CameraForward(), c.camForward);
        const float length = glm::length(s.control->MoveDirection());
        // The direction is either exactly zero or of unit length, so input strength never scales
        // the drive.
        EXPECT_TRUE(length == 0 || std::abs(length - 1) < 1e-5f) << length;
    }
}

TEST(BallUserControl, KeysAndCustomAxisNames) {
    struct Case {
        const char* name;
        const char* keys;
        Vec3 move;
    };
    const float h = std::sqrt(0.5f);
    for (auto c : {Case{"W", R"(["W"])", {0, 0, 1}}, Case{"UpArrow and D", R"(["UpArrow", "D"])", {h, 0, h}},
                   Case{"S and LeftArrow", R"(["S", "LeftArrow"])", {-h, 0, -h}}, Case{"A and D cancel", R"(["A", "D"])", {0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        BallScene s;
        PlaySpans(s.t.GetEngine(), std::string(R"({"format":"rollkey-input","spans":[{"at":1,"hold":)") + c.keys + "}]}");
        s.Step(1, 0.02f);
        ExpectNear(s.control->MoveDirection(), c.move);
    }
    // The axes may be swapped by name in level data.
    BallScene s;
    // W feeds the Vertical axis, which now serves as the sideways one, so the forward key must
    // push to the right.
    s.control->horizontalAxisName = "Vertical";
    s.control->verticalAxisName = "Horizontal";
    PlaySpans(s.t.GetEngine(), R"({"format":"rollkey-input","spans":[{"at":1,"hold":["W"]}]})");
    s.Step(1, 0.02f);
    ExpectNear(s.control->MoveDirection(), {1, 0, 0});
}

TEST(BallUserControl, UnknownAxisNamesAreReported) {
    LogCapture log;
    TestScene t;
    InputOf(t.GetEngine());
    SceneObject& o = t.Create("Ball");
    // Inactive while being set up, so the wrong name is in place before the component wakes. The
    // message is expected right on activation, with no frame run.
    o.SetActive(false);
    auto& control = o.AddComponent<BallUserControl>();
    control.horizontalAxisName = "Sideways";
    o.SetActive(true);
    EXPECT_TRUE(log.Has("/Ball BallUserControl: no input axis is named \"Sideways\" (axes: Horizontal, Vertical)"));
}

TEST(BallUserControl, ACameraDestroyedLeavesTheBallWithoutDrive) {
    BallScene s;
    PlaySpans(s.t.GetEngine(), R"({"format":"rollkey-input","spans":[{"from":1,"to":100,"hold":["W"]}]})");
    s.Step(5, 0.02f);
    ExpectNear(s.control->MoveDirection(), {0, 0, 1});
    Destroy(s.camera->Owner());
    s.Step(1, 0.02f); // destroyed at the end of this frame
    s.Step(1, 0.02f);
    // W is held until frame 100, so the zero comes from the missing camera and not from a released
    // key.
    ExpectNear(s.control->MoveDirection(), {0, 0, 0});
}

TEST(BallUserControl, DisabledItNeitherReadsNorDrives) {
    struct Case {
        const char* name;
        bool enabled;
        float minTravel, maxTravel;
    };
    // The enabled case proves that the same script does move the ball; without it the disabled
    // case could pass on a script that does nothing.
    for (auto c : {Case{"enabled: W rolls the ball forward", true, 0.5f, 100}, Case{"disabled: the ball stays", false, -0.01f, 0.01f}}) {
        SCOPED_TRACE(c.name);
        BallScene s;
        s.Settle();
        s.control->SetEnabled(c.enabled);
        PlaySpans(s.t.GetEngine(), R"({"format":"rollkey-input","spans":[{"from":1,"to":50,"hold":["W","Space"]}]})");
        s.Step(50, 0.02f);
        // Travel is read straight from z, which relies on the ball starting at z = 0 and the
        // default camera heading along +z.
        const float travel = s.body->Position().z;
        EXPECT_GT(travel, c.minTravel);
        EXPECT_LT(travel, c.maxTravel);
        if (!c.enabled) {
            ExpectNear(s.control->MoveDirection(), {0, 0, 0});
            EXPECT_FALSE(s.control->JumpRequested());
        }
    }
}

TEST(BallUserControl, RecordedRunReplaysBitForBit) {
    // Steering in every direction, jumps, a turned camera: a run whose end depends on every frame.
    const char* script = R"({"format":"rollkey-input","dt":0.0166667,"frames":420,"spans":[
        {"from":1,"to":90,"hold":["W"]}, {"from":60,"to":150,"hold":["D"]}, {"at":100,"hold":["Space"]},
        {"from":151,"to":240,"axes":{"Vertical":-0.4,"Horizontal":0.9}}, {"at":200,"hold":["Space"]},
        {"from":241,"to":330,"hold":["A","S"]}, {"at":300,"hold":["Space"]}, {"from":331,"to":420,"axes":{"Vertical":0.7}}]})";
    TempDir dir;
    struct End {
        Vec3 position, velocity, angular;
        Quat rotation;
    };
    // Plays a script given as text or as a file, records it meanwhile, and returns the body's
    // final state.
    auto run = [&](const std::string& input, const std::string& record, bool fromFile) {
        BallScene s({25, 30, 0});
        InputModule& m = InputOf(s.t.GetEngine());
        if (fromFile) {
            const auto error = m.LoadScript(input);
            EXPECT_FALSE(error) << *error;
        } else {
            PlaySpans(s.t.GetEngine(), input);
        }
        EXPECT_FALSE(m.StartRecording(record));
        const size_t frames = m.ScriptFrameCount();
        // Frame durations come from the loaded script, so the replay runs on the times stored in
        // the recording instead of a value repeated here.
        for (size_t i = 0; i < frames; ++i) s.t.GetEngine().RunFrame(m.ScriptFrameDuration(i));
        // The recording has to be finished before the second run loads it and before the two files
        // are compared.
        m.StopRecording();
        return End{s.body->Position(), s.body->Velocity(), s.body->AngularVelocity(), s.body->Rotation()};
    };
    const End first = run(script, dir.File("first.jsonl"), false);
    const End replay = run(dir.File("first.jsonl"), dir.File("replay.jsonl"), true);

    // Guards against an empty success: two runs in which the ball never moved would match as well.
    EXPECT_GT(glm::length(first.position - Vec3{0, 0.5f, 0}), 1.0f) << "the run went somewhere";
    // Compares bit patterns, since == would take 0 and -0 as equal and a NaN as different from
    // itself.
    auto bits = [](const End& e) {
        std::ostringstream s;
        for (float f : {e.position.x, e.position.y, e.position.z, e.velocity.x, e.velocity.y, e.velocity.z, e.angular.x, e.angular.y,
                        e.angular.z, e.rotation.w, e.rotation.x, e.rotation.y, e.rotation.z})
            s << std::hex << std::bit_cast<std::uint32_t>(f) << ' ';
        return s.str();
    };
    EXPECT_EQ(bits(replay), bits(first));
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // The end state could agree by chance after differing frames; equal files also show that
    // recording a replay reproduces its source byte for byte.
    EXPECT_EQ(read(dir.File("replay.jsonl")), read(dir.File("first.jsonl")));
}

} // namespace
} // namespace rk::test
