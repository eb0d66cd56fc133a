/*
 * Checks coroutines that components start and the scene resumes: how long a timed wait lasts in
 * game time, at which point of a frame each kind of wait resumes, and what ends a routine early.
 * Each test starts a routine, steps the scene a known number of frames, and reads what the routine
 * wrote into its component or a list of lines. The scene's own routine count shows whether
 * anything was left behind.
 */
#include "support/TestScene.h"

#include "platform/core/TimedRoutine.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

/// Runs one routine and notes when it resumes.
struct Waiter : Component {
    // Game time is not negative, so -1 marks a routine that has not reached that point, and the
    // tests read endedAt >= 0 as "finished".
    double startedAt = -1, endedAt = -1;
    std::uint64_t endedFrame = 0;
    float seconds = 1.75f;
    RoutineHandle handle;

    TimedRoutine Wait() {
        startedAt = GetTime().GameTime();
        co_await WaitSeconds(seconds);
        endedAt = GetTime().GameTime();
        endedFrame = GetTime().FrameCount();
    }
    void Begin() { handle = StartRoutine(Wait()); }
};

TEST(Routines, SecondsWaitCountsGameTime) {
    struct Case {
        const char* name;
        float scale;
        float dt;
        int frames;
        bool ended;
        double gameSeconds;
    };
    // At scale 0.05 a 0.25 s frame adds 0.0125 s, so 140 frames make 1.75 s and 139 only 1.7375 s.
    // With 0.1 s frames, 17 reach 1.7 s, so the wait ends at the 18th, at 1.8 s, without being cut
    // to the exact length.
    for (auto c :
         {Case{"plain", 1, 0.25f, 7, true, 1.75}, Case{"one frame short", 1, 0.25f, 6, false, 0},
          Case{"slow motion stretches it", 0.05f, 0.25f, 140, true, 1.75}, Case{"slow motion, a frame short", 0.05f, 0.25f, 139, false, 0},
          Case{"stopped time never ends it", 0, 0.25f, 1000, false, 0}, Case{"frames that do not divide it", 1, 0.1f, 18, true, 1.8}}) {
        SCOPED_TRACE(c.name);
        TestScene t;
        t.GetEngine().GetTime().SetTimeScale(c.scale);
        auto& w = t.Create("W").AddComponent<Waiter>();
        t.Step(1, c.dt);
        w.Begin();
        t.Step(c.frames, c.dt);
        EXPECT_EQ(w.endedAt >= 0, c.ended);
        if (c.ended) {
            EXPECT_NEAR(w.endedAt - w.startedAt, c.gameSeconds, 1e-5);
        }
    }
}

TEST(Routines, StopWithTheirComponentOrObject) {
    struct Case {
        const char* name;
        std::function<void(Waiter&)> action;
        bool ends;
    };
    const Case cases[] = {
        {"untouched", [](Waiter&) {}, true},
        {"component destroyed", [](Waiter& w) { Destroy(w); }, false},
        {"object destroyed", [](Waiter& w) { Destroy(w.Owner()); }, false},
        {"object deactivated (and activated again)",
         [](Waiter& w) {
             // Deactivation ends the routine for good; activating the object again does not resume
             // it.
             w.Owner().SetActive(false);
             w.Owner().SetActive(true);
         },
         false},
        {"parent deactivated", [](Waiter& w) { w.Owner().Parent()->SetActive(false); }, false},
        {"component merely disabled", [](Waiter& w) { w.SetEnabled(false); }, true},
        {"stopped by handle", [](Waiter& w) { w.StopRoutine(w.handle); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene t;
        SceneObject& parent = t.Create("P");
        auto& w = t.Create("W", &parent).AddComponent<Waiter>();
        // 0.1 s is 5 default frames, so the 20 steps below are ample for a routine that is still
        // alive.
        w.seconds = 0.1f;
        t.Step();
        w.Begin();
        // After the step, w may refer to a destroyed component, so the checks go through this
        // reference, which is then empty.
        Ref<Waiter> alive(&w);
        c.action(w);
        t.Step(20);
        if (alive) {
            EXPECT_EQ(alive->endedAt >= 0, c.ends);
            EXPECT_EQ(alive->handle.Running(), false);
        } else {
            EXPECT_FALSE(c.ends);
        }
        EXPECT_EQ(t.GetScene().Routines().Count(), 0u);
    }
}

TEST(Routines, FrameAndEndOfFrameWaitsResumeInTheirPlaces) {
    struct Order : Component {
        std::vector<std::string>* out = nullptr;
        void OnFrame() override { out->push_back("frame " + std::to_string(GetTime().FrameCount())); }
        void OnLateFrame() override { out->push_back("late " + std::to_string(GetTime().FrameCount())); }
        TimedRoutine Run() {
            out->push_back("start " + std::to_string(GetTime().FrameCount()));
            // Resumes after the OnFrame calls of the next frame and before its OnLateFrame calls:
            // "next 2" stands between "frame 2" and "late 2".
            co_await NextFrame();
            out->push_back("next " + std::to_string(GetTime().FrameCount()));
            co_await EndOfFrame();
            out->push_back("end " + std::to_string(GetTime().FrameCount()));
            // Asked for at the end of frame 2, this wait runs to the end of frame 3. Resuming
            // within the same end-of-frame pass would let a loop over such waits spin forever.
            co_await EndOfFrame();
            out->push_back("end again " + std::to_string(GetTime().FrameCount()));
        }
    };
    std::vector<std::string> lines;
    TestScene t;
    auto& o = t.Create("O").AddComponent<Order>();
    o.out = &lines;
    t.Step();
    lines.clear();
    o.StartRoutine(o.Run());
    t.Step(3);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"start 1", "frame 2", "next 2", "late 2", "end 2", "frame 3", "late 3", "end again 3", "frame 4",
                                        "late 4"}));
}

TEST(Routines, EndOfFrameWaitFromTheFirstFrameResumesInIt) {
    struct First : Component {
        bool flag = true;
        std::uint64_t clearedIn = 0;
        // OnStart runs within the first frame, so the end of that same frame is still ahead and
        // clearedIn becomes 1.
        void OnStart() override { StartRoutine(Clear()); }
        TimedRoutine Clear() {
            co_await EndOfFrame();
            flag = false;
            clearedIn = GetTime().FrameCount();
        }
    };
    TestScene t;
    auto& f = t.Create("F").AddComponent<First>();
    t.Step();
    EXPECT_FALSE(f.flag);
    EXPECT_EQ(f.clearedIn, 1u);
}

TEST(Routines, ARoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    struct Suicidal : Component {
        bool after = false;
        TimedRoutine Run() {
            co_await NextFrame();
            // The routine is stopped while its own body is running. Control returns here and goes
            // on to the next wait, so the coroutine frame must not be freed inside SetActive; it
            // simply never resumes after that wait.
            Owner().SetActive(false);
            co_await NextFrame();
            after = true;
        }
    };
    TestScene t;
    auto& s = t.Create("S").AddComponent<Suicidal>();
    s.StartRoutine(s.Run());
    t.Step(5);
    EXPECT_FALSE(s.after);
    EXPECT_EQ(t.GetScene().Routines().Count(), 0u);
}

} // namespace
} // namespace rk::test
