/*
 * Drives single tweens through a TweenManager, feeding Advance a step of game time and a step of
 * real time, and checks values, writes and callbacks after each step. A tween is made by To,
 * shaped by chained setters, and reads its start value when it starts. The manager keeps it alive,
 * so the returned handle may be dropped or may outlive the tween. Many cases end tweens in the
 * midst of an Advance or delete their targets, where the order of updates and the count of calls
 * matter most.
 */
#include "TweenTestSupport.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace rk::test {
namespace {

// The default ease gives 1 − 0.5² = 0.75 at half time, and 8 × 0.75 = 6.
TEST(Tween, DefaultEaseCoversThreeQuartersAtHalfTime) {
    TweenManager tweens;
    Prop p;
    tweens.To(p.Getter(), p.Setter(), 8, 1);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(p.value, 6);
}

// Without a delay the tween starts from the 4 written after its creation: 4 + (10 − 4) / 2 = 7.
// With a delay the 2 written while it waits counts instead: 2 + (10 − 2) / 2 = 6.
TEST(Tween, StartValueIsReadWhenItStartsNotWhenCreated) {
    struct Case {
        const char* name;
        float delay;
        float setBeforeAdvance; ///< written after creation, before the first Advance
        float setDuringDelay; ///< written after the first frame (still inside any delay)
        float expectedAtEnd2; ///< value one frame after the delay, halfway through
    };
    for (auto c : {Case{"no delay", 0, 4, 4, 7}, Case{"changed during the delay", 0.5f, 4, 2, 6}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Prop p;
        tweens.To(p.Getter(), p.Setter(), 10, 1).SetEase(Ease::Linear).SetDelay(c.delay);
        p.value = c.setBeforeAdvance;
        if (c.delay > 0) {
            tweens.Advance(0.25f, 0.25f);
            EXPECT_EQ(p.writes, 0);
            p.value = c.setDuringDelay;
            // This step uses up the 0.5 s delay exactly, so the start value is read here, after
            // the write above.
            tweens.Advance(0.25f, 0.25f);
        }
        tweens.Advance(0.5f, 0.5f);
        EXPECT_FLOAT_EQ(p.value, c.expectedAtEnd2);
    }
}

// With no duration there is no fraction of time to work out, so the tween goes straight to its end
// value. It still waits for an Advance, even one of 0 s: creating it writes nothing and leaves it
// active.
TEST(Tween, ZeroDurationLandsAtItsFirstAdvance) {
    TweenManager tweens;
    Prop p;
    int completes = 0;
    Tween t = tweens.To(p.Getter(), p.Setter(), 3, 0).OnComplete([&] { ++completes; });
    EXPECT_TRUE(t.IsActive());
    tweens.Advance(0, 0);
    EXPECT_FLOAT_EQ(p.value, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(tweens, 3, 0.1f);
    EXPECT_EQ(completes, 1);
}

TEST(Tween, DelayHoldsItBackFrameByFrame) {
    TweenManager tweens;
    Prop p{2};
    int completes = 0;
    Tween t = tweens.To(p.Getter(), p.Setter(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completes; });
    struct Frame {
        float value;
        int writes;
        float elapsed;
        bool active;
    };
    // Frame 2 ends the delay exactly and writes the start value, so there is a write with no
    // visible change. After that each 0.25 s adds a quarter of 10 − 2. In the last row Elapsed is
    // 0, not 1, because the handle no longer refers to a live tween.
    const Frame frames[] = {{2, 0, 0, true},    {2, 1, 0, true},     {4, 2, 0.25f, true},
                            {6, 3, 0.5f, true}, {8, 4, 0.75f, true}, {10, 5, 0, false}};
    for (const Frame& f : frames) {
        tweens.Advance(0.25f, 0.25f);
        SCOPED_TRACE(&f - frames);
        EXPECT_FLOAT_EQ(p.value, f.value);
        EXPECT_EQ(p.writes, f.writes);
        EXPECT_FLOAT_EQ(t.Elapsed(), f.elapsed);
        EXPECT_EQ(t.IsActive(), f.active);
    }
    EXPECT_EQ(completes, 1);
}

// A frame that lands on the end of a loop shows that loop's end value, 10, and the next frame is
// the first of the new loop: 2.5 for a restart, 7.5 for a yoyo. An odd number of yoyo plays ends
// at 10, an even number back at 0. Endless loops stay active and never run OnComplete.
TEST(Tween, LoopsRestartAndYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> values; ///< after each frame of 0.25 s (duration 1, linear, 0 to 10)
        bool activeAfter;
    };
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10}, false},
        {"yoyo there and back", 2, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}, false},
        {"yoyo three plays ends at the far end", 3, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}, false},
        {"endless restart", -1, LoopType::Restart, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10}, true},
        {"endless yoyo", -1, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Prop p;
        int completes = 0;
        Tween t = tweens.To(p.Getter(), p.Setter(), 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            tweens.Advance(0.25f, 0.25f);
            EXPECT_FLOAT_EQ(p.value, c.values[i]) << "frame " << i + 1;
        }
        EXPECT_EQ(t.IsActive(), c.activeAfter);
        EXPECT_EQ(completes, c.activeAfter ? 0 : 1);
    }
}

// One step may pass several loops, and both their number and the direction of the last must come
// out right. After 2.25 s the third loop is a quarter up, 2.5; after 3.75 s the fourth is three
// quarters down, 10 − 7.5 = 2.5 again.
TEST(Tween, LongFramesCrossSeveralLoops) {
    TweenManager tweens;
    Prop p;
    tweens.To(p.Getter(), p.Setter(), 10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    tweens.Advance(2.25f, 2.25f); // loops 1 and 2 done, a quarter into the third (forward)
    EXPECT_FLOAT_EQ(p.value, 2.5f);
    tweens.Advance(1.5f, 1.5f); // three quarters into the fourth (backward)
    EXPECT_FLOAT_EQ(p.value, 2.5f);
}

TEST(Tween, GameClockStopsWithTimeRealClockGoesOn) {
    struct Case {
        const char* name;
        bool defaultReal;
        bool setClock;
        // Takes effect only where setClock is true; the other rows must get their clock from the
        // manager.
        TweenClock clock;
        float expected; ///< after 4 frames of 0.1 s real time at time scale 0
    };
    for (auto c :
         {Case{"game time by default", false, false, TweenClock::Game, 0}, Case{"real time asked", false, true, TweenClock::Real, 4},
          Case{"real time by the manager's default", true, false, TweenClock::Game, 4},
          Case{"game time asked against a real default", true, true, TweenClock::Game, 0}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        if (c.defaultReal) tweens.SetDefaultClock(TweenClock::Real);
        Prop p;
        Tween t = tweens.To(p.Getter(), p.Setter(), 10, 1).SetEase(Ease::Linear);
        if (c.setClock) t.SetClock(c.clock);
        // Game time stands still while real time moves on by 0.1 s, four times: 0.4 of the way to
        // 10 is 4.
        for (int i = 0; i < 4; ++i) tweens.Advance(0, 0.1f);
        EXPECT_FLOAT_EQ(p.value, c.expected);
    }
}

// A tween keeps the default clock in force when it was created. The two steps differ to tell the
// clocks apart: 0.25 s of game time gives 2.5, and 0.5 s of real time gives 5.
TEST(Tween, DefaultClockAppliesToTweensCreatedAfterIt) {
    TweenManager tweens;
    Prop before, after;
    tweens.To(before.Getter(), before.Setter(), 10, 1).SetEase(Ease::Linear);
    tweens.SetDefaultClock(TweenClock::Real);
    tweens.To(after.Getter(), after.Setter(), 10, 1).SetEase(Ease::Linear);
    tweens.Advance(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(before.value, 2.5f);
    EXPECT_FLOAT_EQ(after.value, 5);
}

TEST(Tween, VectorColourAndRotation) {
    TweenManager tweens;
    Vec3 position{0, 0, 0};
    Rgba colour{1, 0, 0, 0};
    Quat rotation = IdentityQuat();
    tweens.To([&] { return position; }, [&](Vec3 v) { position = v; }, Vec3{2, 4, -6}, 1).SetEase(Ease::Linear);
    tweens.To([&] { return colour; }, [&](Rgba c) { colour = c; }, Rgba{0, 1, 0.5f, 1}, 1).SetEase(Ease::Linear);
    tweens.To([&] { return rotation; }, [&](Quat q) { rotation = q; }, QuatFromEuler({0, 90, 0}), 1).SetEase(Ease::Linear);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_NEAR(glm::distance(position, Vec3(1, 2, -3)), 0, 1e-6f);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.g, 0.5f);
    EXPECT_FLOAT_EQ(colour.b, 0.25f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared, not its sign; 1 means equal. Halfway from 0 to 90 degrees must be 45.
    EXPECT_NEAR(std::abs(glm::dot(rotation, QuatFromEuler({0, 45, 0}))), 1, 1e-6f);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_NEAR(std::abs(glm::dot(rotation, QuatFromEuler({0, 90, 0}))), 1, 1e-6f);
}

// The getter and setter hold a raw pointer, so a single call after the delete would touch freed
// memory. The counts prove that none comes, and that OnUpdate, OnComplete and OnKill stay silent
// too.
TEST(Tween, DestroyedTargetStopsItWithoutTouchingTheObject) {
    struct Case {
        const char* name;
        int framesBefore; ///< frames run before the object is deleted
        bool byRef;
    };
    for (auto c :
         {Case{"deleted mid-tween", 2, false}, Case{"deleted before it started", 0, false}, Case{"target given as a Ref", 2, true}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        auto* widget = new Widget;
        int reads = 0, writes = 0, updates = 0, completes = 0, kills = 0;
        Tween t = tweens
                      .To(
                          [widget, &reads] {
                              ++reads;
                              return widget->alpha;
                          },
                          [widget, &writes](float a) {
                              widget->alpha = a;
                              ++writes;
                          },
                          1, 1)
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; });
        if (c.byRef) t.SetTarget(Ref<Widget>(widget));
        else t.SetTarget(*widget);
        Frames(tweens, c.framesBefore, 0.25f);
        EXPECT_EQ(writes, c.framesBefore);
        delete widget;
        // These 1.5 s are more than the tween's whole length, so one that had gone on would have
        // completed.
        Frames(tweens, 6, 0.25f);
        // The start value is read once, when the tween starts; a tween whose target dies before
        // that never reads.
        EXPECT_EQ(reads, c.framesBefore > 0 ? 1 : 0);
        EXPECT_EQ(writes, c.framesBefore);
        EXPECT_EQ(updates, c.framesBefore);
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(kills, 0);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(tweens.Count(), 0);
    }
}

// The delayed call is created first and so takes its turn first. In the second frame, at 0.5 s, it
// deletes the widget just before the tween would write to it, so a check made once at the top of
// Advance would come too early. The single write is from the first frame.
TEST(Tween, DeletedFromAnotherTweensCallbackInTheSameAdvance) {
    TweenManager tweens;
    auto* widget = new Widget;
    int writes = 0;
    tweens.DelayedCall(0.5f, [&] {
        delete widget;
        widget = nullptr;
    });
    // The lambdas need a pointer of their own, as the delayed call sets widget to null.
    Widget* w = widget;
    tweens
        .To([w] { return w->alpha; },
            [w, &writes](float a) {
                w->alpha = a;
                ++writes;
            },
            1, 1)
        .SetTarget(*widget);
    Frames(tweens, 4, 0.25f);
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(writes, 1);
}

// Unlike the death of a target, KillTarget runs OnKill for the tweens it ends and returns their
// number. The tween on b is left alone: one write before the kill and two after.
TEST(Tween, KillTargetEndsAllOfItsTweens) {
    TweenManager tweens;
    Widget a, b;
    Prop pa1, pa2, pb;
    int kills = 0;
    tweens.To(pa1.Getter(), pa1.Setter(), 1, 1).SetTarget(a).OnKill([&] { ++kills; });
    tweens.To(pa2.Getter(), pa2.Setter(), 1, 1).SetTarget(a).OnKill([&] { ++kills; });
    tweens.To(pb.Getter(), pb.Setter(), 1, 1).SetTarget(b);
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(tweens.KillTarget(a), 2);
    EXPECT_EQ(kills, 2);
    Frames(tweens, 2, 0.25f);
    EXPECT_EQ(pa1.writes, 1);
    EXPECT_EQ(pa2.writes, 1);
    EXPECT_EQ(pb.writes, 3);
    EXPECT_EQ(tweens.Count(), 1);
}

TEST(Tween, KillTargetFromACallbackDuringAdvance) {
    TweenManager tweens;
    Widget a;
    Prop first, later;
    // Created first, so its OnComplete comes before the other tween's turn in the second frame.
    tweens.To(first.Getter(), first.Setter(), 1, 0.5f).OnComplete([&] { tweens.KillTarget(a); });
    tweens.To(later.Getter(), later.Setter(), 1, 1).SetTarget(a);
    Frames(tweens, 4, 0.25f);
    EXPECT_EQ(later.writes, 1); // the second frame's kill came before its update
    EXPECT_EQ(tweens.Count(), 0);
}

// However a tween ends, by time, by Complete or by Kill with true, it lands on its end value and
// runs OnComplete and then no more; OnKill also runs once. Calls on the handle after that have no
// effect.
TEST(Tween, OnCompleteRunsExactlyOnce) {
    struct Case {
        const char* name;
        std::function<void(TweenManager&, Tween&)> drive;
    };
    const Case cases[] = {
        {"natural end, then more frames", [](TweenManager& m, Tween&) { Frames(m, 8, 0.25f); }},
        {"Complete twice",
         [](TweenManager& m, Tween& t) {
             t.Complete();
             t.Complete();
             Frames(m, 2, 0.25f);
         }},
        {"Complete, then Kill with complete",
         [](TweenManager&, Tween& t) {
             t.Complete();
             t.Kill(true);
         }},
        {"natural end, then Complete",
         [](TweenManager& m, Tween& t) {
             Frames(m, 4, 0.25f);
             t.Complete();
         }},
        {"Kill with complete mid-way",
         [](TweenManager& m, Tween& t) {
             Frames(m, 1, 0.25f);
             t.Kill(true);
             Frames(m, 4, 0.25f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Prop p;
        int completes = 0, kills = 0;
        Tween t = tweens.To(p.Getter(), p.Setter(), 5, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        c.drive(tweens, t);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(kills, 1);
        EXPECT_FLOAT_EQ(p.value, 5);
        EXPECT_FALSE(t.IsActive());
    }
}

// The third frame brings the value to 3, and OnUpdate then ends the tween from within its own
// update. Kill leaves the value there with 3 writes; Complete makes a fourth write, the jump to
// 10. The later frames must add nothing.
TEST(Tween, KillAndCompleteFromItsOwnCallbacks) {
    struct Case {
        const char* name;
        bool complete;
        float expected;
        int writes;
        int completes;
    };
    for (auto c : {Case{"kill from OnUpdate", false, 3, 3, 0}, Case{"complete from OnUpdate", true, 10, 4, 1}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Prop p;
        int completes = 0, kills = 0;
        Tween t = tweens.To(p.Getter(), p.Setter(), 10, 1).SetEase(Ease::Linear);
        // Set in a statement of its own, because the lambda copies t, which must already hold the
        // finished handle.
        t.OnUpdate([&, t]() mutable {
             if (p.writes == 3) {
                 if (c.complete) t.Complete();
                 else t.Kill();
             }
         })
            .OnComplete([&] { ++completes; })
            .OnKill([&] { ++kills; });
        Frames(tweens, 3, 0.1f);
        EXPECT_FALSE(t.IsActive());
        Frames(tweens, 5, 0.1f);
        EXPECT_FLOAT_EQ(p.value, c.expected);
        EXPECT_EQ(p.writes, c.writes);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
    }
}

TEST(Tween, CallbacksKillOthersAndCreateNewOnes) {
    TweenManager tweens;
    Prop a, b, c;
    // Declared ahead because the callback below captures both by reference, and tb is filled in
    // after that callback has been set.
    Tween tb;
    Tween tc;
    tweens.To(a.Getter(), a.Setter(), 1, 0.25f).OnComplete([&] {
        tb.Kill();
        tc = tweens.To(c.Getter(), c.Setter(), 1, 0.5f).SetEase(Ease::Linear);
    });
    tb = tweens.To(b.Getter(), b.Setter(), 1, 1);
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(b.writes, 0); // killed before its turn in the same Advance
    EXPECT_EQ(c.writes, 0); // created during the Advance: first moves at the next one
    EXPECT_TRUE(tc.IsActive());
    tweens.Advance(0.25f, 0.25f);
    // Its first step is the second Advance: 0.25 s of 0.5 s.
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    EXPECT_EQ(b.writes, 0);
}

// The first tween ends at once and frees its slot, which the next one takes over. The same index
// then stands for another tween, so the old handle must be told apart by more than the index;
// otherwise its Kill, Complete or Pause would hit the new tween.
TEST(Tween, StaleHandlesStayInactiveWhenTheSlotIsReused) {
    TweenManager tweens;
    Prop p, q;
    Tween old = tweens.To(p.Getter(), p.Setter(), 1, 0);
    tweens.Advance(0.1f, 0.1f);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = tweens.To(q.Getter(), q.Setter(), 1, 1);
    EXPECT_EQ(fresh.Id().index, old.Id().index);
    old.Kill();
    old.Complete();
    old.Pause();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    tweens.Advance(0.1f, 0.1f);
    EXPECT_EQ(q.writes, 1);
    // A handle that never had a tween answers like one whose tween has ended, and calls on it do
    // nothing.
    Tween none;
    none.Kill();
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Elapsed(), 0);
}

// A paused tween is still active, just not playing. The four frames add up to a full second,
// enough to finish it if it were moving; after Play it goes on from 0.25 s.
TEST(Tween, PauseHoldsItAndPlayResumes) {
    TweenManager tweens;
    Prop p;
    Tween t = tweens.To(p.Getter(), p.Setter(), 10, 1).SetEase(Ease::Linear);
    tweens.Advance(0.25f, 0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Frames(tweens, 4, 0.25f);
    EXPECT_FLOAT_EQ(p.value, 2.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    tweens.Advance(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(p.value, 5);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

// The call comes in the frame that reaches 0.5 s, and later frames do not repeat it. The handle is
// an ordinary tween's, so Kill before the time is up cancels the call.
TEST(Tween, DelayedCallRunsOnceAfterItsTime) {
    TweenManager tweens;
    int calls = 0, cancelledCalls = 0;
    tweens.DelayedCall(0.5f, [&] { ++calls; });
    Tween cancelled = tweens.DelayedCall(0.5f, [&] { ++cancelledCalls; });
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    cancelled.Kill();
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(calls, 1);
    Frames(tweens, 4, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancelledCalls, 0);
}

// Sequences end along with single tweens, and OnKill runs for each: three tweens and one sequence
// make 4. The Advance afterwards finds nothing left to write.
TEST(Tween, KillAllEndsEverything) {
    TweenManager tweens;
    Prop p;
    int kills = 0;
    for (int i = 0; i < 3; ++i) tweens.To(p.Getter(), p.Setter(), 1, 1).OnKill([&] { ++kills; });
    tweens.NewSequence().AppendInterval(1).OnKill([&] { ++kills; });
    tweens.KillAll();
    EXPECT_EQ(kills, 4);
    EXPECT_EQ(tweens.Count(), 0);
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(p.writes, 0);
}

// Three rounds of 600 tweens follow one another, and the count must fall back to 0 between them.
// Each round starts from the values the last one left and ends one higher.
TEST(Tween, ManyTweensReuseTheirSlots) {
    TweenManager tweens;
    std::vector<float> values(600, 0);
    for (int round = 0; round < 3; ++round) {
        // The lambdas refer to elements of values, so the vector must not grow while the tweens
        // live.
        for (float& v : values) tweens.To([&v] { return v; }, [&v](float x) { v = x; }, static_cast<float>(round + 1), 0.1f);
        Frames(tweens, 2, 0.1f);
        EXPECT_EQ(tweens.Count(), 0);
        for (float v : values) ASSERT_FLOAT_EQ(v, static_cast<float>(round + 1));
    }
}

} // namespace
} // namespace rk::test
