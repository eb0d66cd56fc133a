/*
 * Drives sequences through a TweenManager by hand-fed frames and compares property values, write
 * counts and callback counts with a timeline worked out beforehand. A sequence is first laid out
 * from tweens, intervals and callbacks, and then plays as Advance is called; from that point it
 * takes no more entries. Once added, a tween is driven by the sequence, which decides its clock,
 * pausing and end. Most steps are 0.125, 0.25 or 0.5 s, which floats hold exactly, so frames land
 * right on the borders between entries.
 */
#include "TweenTestSupport.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rk::test {
namespace {

// The timeline is a fade up from 0 to 0.5 s, a hold to 0.75 s and a fade down to 1.25 s. Frames
// last 0.125 s, a quarter of a fade, so alpha moves by 0.25 a frame. The middle callback is due at
// 0.5 s and runs in frame 4, the frame that lands on it; the last one shares frame 10 with
// OnComplete.
TEST(Sequence, FadeIntervalFadeTimingFrameByFrame) {
    TweenManager tweens;
    Prop alpha;
    int starts = 0, mids = 0, ends = 0, completes = 0;
    Sequence s = tweens.NewSequence();
    s.Append(tweens.To(alpha.Getter(), alpha.Setter(), 1, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++mids; })
        .AppendInterval(0.25f)
        .Append(tweens.To(alpha.Getter(), alpha.Setter(), 0, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ends; })
        .InsertCallback(0, [&] { ++starts; })
        .OnComplete([&] { ++completes; });
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    struct Frame {
        float alpha;
        int starts, mids, ends, completes;
        bool active;
    };
    // Frames 5 and 6 are the hold. The two rows after frame 10 show that a finished sequence
    // neither writes nor calls back again.
    const Frame frames[] = {
        {0.25f, 1, 0, 0, 0, true}, {0.5f, 1, 0, 0, 0, true}, {0.75f, 1, 0, 0, 0, true}, {1, 1, 1, 0, 0, true},
        {1, 1, 1, 0, 0, true},     {1, 1, 1, 0, 0, true},    {0.75f, 1, 1, 0, 0, true}, {0.5f, 1, 1, 0, 0, true},
        {0.25f, 1, 1, 0, 0, true}, {0, 1, 1, 1, 1, false},   {0, 1, 1, 1, 1, false},    {0, 1, 1, 1, 1, false},
    };
    for (const Frame& f : frames) {
        tweens.Advance(0.125f, 0.125f);
        SCOPED_TRACE(testing::Message() << "frame " << (&f - frames) + 1);
        EXPECT_FLOAT_EQ(alpha.value, f.alpha);
        EXPECT_EQ(starts, f.starts);
        EXPECT_EQ(mids, f.mids);
        EXPECT_EQ(ends, f.ends);
        EXPECT_EQ(completes, f.completes);
        EXPECT_EQ(s.IsActive(), f.active);
    }
}

TEST(Sequence, FlashWithDefaultEaseLastsItsTotalLength) {
    TweenManager tweens;
    Prop alpha;
    bool barHidden = false;
    Sequence s = tweens.NewSequence();
    s.Append(tweens.To(alpha.Getter(), alpha.Setter(), 0.8f, 0.5f))
        .AppendInterval(0.25f)
        .Append(tweens.To(alpha.Getter(), alpha.Setter(), 0, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([&] { barHidden = true; });
    // Half of a fade with the default ease covers 0.75 of the way: 0.8 × 0.75 = 0.6 going up, and
    // 0.8 − 0.6 = 0.2 coming down. The closing interval still counts, so the callback waits for
    // frame 6 at 1.5 s although alpha is 0 from frame 5.
    const float expected[] = {0.6f, 0.8f, 0.8f, 0.2f, 0, 0};
    for (int frame = 0; frame < 6; ++frame) {
        tweens.Advance(0.25f, 0.25f);
        SCOPED_TRACE(frame + 1);
        EXPECT_NEAR(alpha.value, expected[frame], 1e-6f);
        EXPECT_EQ(barHidden, frame == 5);
    }
}

/// A platform's travel: to `b` and back to `a`, a second each, eased in-out, looping forever.
struct Platform {
    Vec3 a{1, 2, 3}, b{5, 2, -1};
    Vec3 position = a;
    Sequence sequence;

    explicit Platform(TweenManager& tweens) {
        // Both lambdas hold this, so a Platform must stay at its address while its sequence plays;
        // a copy would leave the tweens moving the first object.
        auto get = [this] { return position; };
        auto set = [this](Vec3 v) { position = v; };
        sequence = tweens.NewSequence();
        sequence.Append(tweens.To(get, set, b, 1).SetEase(Ease::InOutQuad))
            .Append(tweens.To(get, set, a, 1).SetEase(Ease::InOutQuad))
            .SetLoops(-1, LoopType::Restart);
    }
    // Works out the position straight from the time, without the tween code. For t = 2.5 the rest
    // within the loop is u = 0.5, halfway from a to b; for t = 3.5 it is 1.5, halfway back.
    Vec3 Expected(double t) const {
        double u = std::fmod(t, 2.0);
        if (u <= 1) return a + (b - a) * EaseValue(Ease::InOutQuad, static_cast<float>(u));
        return b + (a - b) * EaseValue(Ease::InOutQuad, static_cast<float>(u - 1));
    }
};

// Eight frames of 0.25 s make one loop of 2 s, so index 3 falls on the arrival at b and index 7 on
// the return to a. Index 0 is InOutQuad(0.25) = 0.125 of the way. Later loops are compared with
// the recorded first one, so drift that builds up from loop to loop would fail.
TEST(Sequence, EndlessRestartLoopRepeatsItsPattern) {
    TweenManager tweens;
    Platform platform(tweens);
    std::vector<Vec3> firstLoop;
    for (int frame = 0; frame < 8; ++frame) {
        tweens.Advance(0.25f, 0.25f);
        firstLoop.push_back(platform.position);
    }
    EXPECT_NEAR(glm::distance(firstLoop[3], platform.b), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(firstLoop[7], platform.a), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(firstLoop[0], platform.a + (platform.b - platform.a) * 0.125f), 0, 1e-6f);
    for (int loop = 2; loop <= 5; ++loop) {
        for (int frame = 0; frame < 8; ++frame) {
            tweens.Advance(0.25f, 0.25f);
            ASSERT_NEAR(glm::distance(platform.position, firstLoop[frame]), 0, 1e-5f) << "loop " << loop << " frame " << frame;
        }
    }
    EXPECT_TRUE(platform.sequence.IsPlaying());
}

// Steps of 0.3 s do not divide the 1 s legs, so frames cross the turns and the loop ends in
// mid-step, and the time left over must carry into the next leg. The 45 frames cover 13.5 s,
// nearly seven loops.
TEST(Sequence, EndlessLoopFollowsTheCurveAcrossUnevenFrames) {
    TweenManager tweens;
    Platform platform(tweens);
    double t = 0;
    for (int frame = 0; frame < 45; ++frame) {
        tweens.Advance(0.3f, 0.3f);
        // Adds the float 0.3f widened to double, the very step given to Advance; the double 0.3
        // differs slightly and would add an error of its own.
        t += static_cast<double>(0.3f);
        ASSERT_NEAR(glm::distance(platform.position, platform.Expected(t)), 0, 1e-4f) << "t = " << t;
    }
}

// The second tween has no stated start: it takes up the 4 where the first ended, so its halfway
// value is 4 + 6 / 2 = 7. On a restart the first tween begins at 0 again, not at the 10 just
// reached, which gives 2 in frame 5. Frame 4 lands on the loop's end and still shows 10; the jump
// is seen one frame later.
TEST(Sequence, MovesChainFromWhereThePreviousEnded) {
    struct Case {
        const char* name;
        int loops;
        std::vector<float> values; ///< after each frame of 0.5 s
    };
    for (const Case& c :
         {Case{"one play", 1, {2, 4, 7, 10, 10}}, Case{"restart jumps back to the start", 2, {2, 4, 7, 10, 2, 4, 7, 10, 10}}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Prop x;
        Sequence s = tweens.NewSequence();
        s.Append(tweens.To(x.Getter(), x.Setter(), 4, 1).SetEase(Ease::Linear))
            .Append(tweens.To(x.Getter(), x.Setter(), 10, 1).SetEase(Ease::Linear))
            .SetLoops(c.loops);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            tweens.Advance(0.5f, 0.5f);
            EXPECT_FLOAT_EQ(x.value, c.values[i]) << "frame " << i + 1;
        }
    }
}

TEST(Sequence, WholeSequenceEaseReshapesItsTimeline) {
    TweenManager tweens;
    // Starts value at 10 and leaves writes at 0.
    Prop angle{10};
    Sequence s = tweens.NewSequence();
    s.Append(tweens.To(angle.Getter(), angle.Setter(), -10, 1))
        .Append(tweens.To(angle.Getter(), angle.Setter(), 10, 1))
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1);
    // At 0.5 s the timeline is at 2 × InOutQuad(0.25) = 0.25 s: the first turn, with the
    // default ease, is OutQuad(0.25) = 0.4375 of its way.
    const float expected[] = {1.25f, -10, 8.75f, 10, 1.25f, -10, 8.75f, 10};
    for (int frame = 0; frame < 8; ++frame) {
        tweens.Advance(0.5f, 0.5f);
        EXPECT_NEAR(angle.value, expected[frame], 1e-5f) << "frame " << frame + 1;
    }
}

// Join starts b together with a, Insert puts c at 2 s, and PrependInterval then moves everything
// back by 0.5 s. That leaves a at 0.5 to 1.5 s, b at 0.5 to 1 s and c at 2.5 to 3.5 s, hence the
// length of 3.5 s.
TEST(Sequence, JoinInsertAndPrependIntervalLayTheTimeline) {
    TweenManager tweens;
    Prop a, b, c;
    Sequence s = tweens.NewSequence();
    s.Append(tweens.To(a.Getter(), a.Setter(), 1, 1).SetEase(Ease::Linear))
        .Join(tweens.To(b.Getter(), b.Setter(), 1, 0.5f).SetEase(Ease::Linear))
        .Insert(2, tweens.To(c.Getter(), c.Setter(), 1, 1).SetEase(Ease::Linear))
        .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
    struct Frame {
        float a, b, c;
        int aWrites, cWrites;
    };
    // In frame 2 the time reaches 0.5 s and a starts: it writes its start value, so the count is 1
    // while the value is still 0. From frame 6 on a has ended and its count stays at 5, as an
    // ended tween is not written again while the sequence goes on. The gap before c writes
    // nothing.
    const Frame frames[] = {{0, 0, 0, 0, 0},     {0, 0, 0, 1, 0},    {0.25f, 0.5f, 0, 2, 0}, {0.5f, 1, 0, 3, 0}, {0.75f, 1, 0, 4, 0},
                            {1, 1, 0, 5, 0},     {1, 1, 0, 5, 0},    {1, 1, 0, 5, 0},        {1, 1, 0, 5, 0},    {1, 1, 0, 5, 1},
                            {1, 1, 0.25f, 5, 2}, {1, 1, 0.5f, 5, 3}, {1, 1, 0.75f, 5, 4},    {1, 1, 1, 5, 5}};
    for (const Frame& f : frames) {
        tweens.Advance(0.25f, 0.25f);
        SCOPED_TRACE(testing::Message() << "frame " << (&f - frames) + 1);
        EXPECT_FLOAT_EQ(a.value, f.a);
        EXPECT_FLOAT_EQ(b.value, f.b);
        EXPECT_FLOAT_EQ(c.value, f.c);
        EXPECT_EQ(a.writes, f.aWrites);
        EXPECT_EQ(c.writes, f.cWrites);
    }
    EXPECT_FALSE(s.IsActive());
}

// A restart plays the timeline afresh, so both callbacks and the tween's OnComplete run once per
// loop. A yoyo of two loops goes out and back: the callback at 0 runs twice, but the one at the
// far end and the tween's OnComplete run once.
TEST(Sequence, LoopsRunTheirCallbacksEachLoop) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> values; ///< after each frame of 0.25 s
        int starts, ends, tweenCompletes;
    };
    const Case cases[] = {
        {"restart", 2, LoopType::Restart, {1, 2, 3, 4, 1, 2, 3, 4}, 2, 2, 2},
        {"yoyo", 2, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0}, 2, 1, 1},
        {"restart three times", 3, LoopType::Restart, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Prop x;
        int starts = 0, ends = 0, tweenCompletes = 0, tweenKills = 0, completes = 0;
        Sequence s = tweens.NewSequence();
        s.InsertCallback(0, [&] { ++starts; })
            .Append(tweens.To(x.Getter(), x.Setter(), 4, 1).SetEase(Ease::Linear).OnComplete([&] { ++tweenCompletes; }).OnKill([&] {
                ++tweenKills;
            }))
            .AppendCallback([&] { ++ends; })
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completes; });
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            tweens.Advance(0.25f, 0.25f);
            EXPECT_FLOAT_EQ(x.value, c.values[i]) << "frame " << i + 1;
        }
        // Further frames would show up a callback that repeats after the end.
        Frames(tweens, 3, 0.25f);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(tweenCompletes, c.tweenCompletes);
        // The inner tween is completed once per restart but killed once, because it lives on
        // through the loops of its sequence.
        EXPECT_EQ(tweenKills, 1);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

// A callback at time 0 sits at the start of the timeline, not at the moment of creation, so it
// waits out the delay and runs in the frame that reaches 0.5 s. No handle is kept: the manager
// keeps the sequence going.
TEST(Sequence, DelayHoldsItsFirstCallback) {
    TweenManager tweens;
    int calls = 0;
    tweens.NewSequence().InsertCallback(0, [&] { ++calls; }).AppendInterval(1).SetDelay(0.5f);
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(calls, 1);
}

// The timeline has no length, so the number of loops cannot come from dividing the time by it. An
// Advance of 0 s must still run the callback once per loop, then complete.
TEST(Sequence, TimelineOfOnlyCallbacksRunsThemAtItsFirstAdvance) {
    struct Case {
        const char* name;
        int loops;
        int calls;
    };
    for (auto c : {Case{"once", 1, 1}, Case{"three loops", 3, 3}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        int calls = 0, completes = 0;
        Sequence s = tweens.NewSequence().AppendCallback([&] { ++calls; }).SetLoops(c.loops).OnComplete([&] { ++completes; });
        tweens.Advance(0, 0);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

// The sequence is ended from inside its own update, while that same Advance still has entries to
// pass. After Kill, y must stay at 0 and the last callback must not run; after Complete, the
// remaining entries are played to their ends within the call. Either way OnKill runs once.
TEST(Sequence, KillOrCompleteFromItsOwnCallback) {
    struct Case {
        const char* name;
        bool complete;
        float y;
        int lastCalls, completes;
    };
    for (auto c : {Case{"kill stops the rest", false, 0, 0, 0}, Case{"complete plays the rest at once", true, 1, 1, 1}}) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Prop x, y;
        int lastCalls = 0, completes = 0, kills = 0;
        Sequence s = tweens.NewSequence();
        s.Append(tweens.To(x.Getter(), x.Setter(), 1, 0.5f))
            .AppendCallback([&, s]() mutable {
                if (c.complete) s.Complete();
                else s.Kill();
            })
            .Append(tweens.To(y.Getter(), y.Setter(), 1, 0.5f))
            .AppendCallback([&] { ++lastCalls; })
            .OnComplete([&] { ++completes; })
            .OnKill([&] { ++kills; });
        tweens.Advance(2, 2); // one update passes every entry
        EXPECT_FLOAT_EQ(x.value, 1);
        EXPECT_FLOAT_EQ(y.value, c.y);
        EXPECT_EQ(lastCalls, c.lastCalls);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(s.IsActive());
        // A sequence ended in mid-update must not pick up its remaining entries in later frames.
        Frames(tweens, 2, 0.5f);
        EXPECT_EQ(lastCalls, c.lastCalls);
    }
}

// The target belongs to the sequence as a whole, so its death ends everything. The callback due at
// 0.5 s would write to the deleted object, and neither OnComplete nor OnKill runs, since they too
// may reach for what has gone.
TEST(Sequence, DestroyedTargetSilencesItsCallbacks) {
    TweenManager tweens;
    auto* owner = new Widget;
    int calls = 0, completes = 0, kills = 0;
    Sequence s = tweens.NewSequence();
    s.AppendInterval(0.5f)
        .AppendCallback([owner, &calls] {
            owner->alpha = 1;
            ++calls;
        })
        .SetTarget(*owner)
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; });
    tweens.Advance(0.25f, 0.25f);
    delete owner;
    Frames(tweens, 4, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);
    EXPECT_FALSE(s.IsActive());
}

// Here the target belongs to one tween, not to the sequence. That tween stops at the 2 writes made
// before the delete, while its neighbour and the callback at 1 s go on as laid out.
TEST(Sequence, TweenWhoseTargetDiedIsSkippedAndTheRestGoesOn) {
    TweenManager tweens;
    auto* label = new Widget;
    Widget* l = label;
    int writes = 0, done = 0;
    Prop other;
    tweens.NewSequence()
        .Append(tweens
                    .To([l] { return l->alpha; },
                        [l, &writes](float a) {
                            l->alpha = a;
                            ++writes;
                        },
                        1, 1)
                    .SetTarget(*label))
        .Join(tweens.To(other.Getter(), other.Setter(), 1, 1).SetEase(Ease::Linear))
        .AppendCallback([&] { ++done; });
    Frames(tweens, 2, 0.25f);
    delete label;
    Frames(tweens, 4, 0.25f);
    EXPECT_EQ(writes, 2);
    EXPECT_FLOAT_EQ(other.value, 1);
    EXPECT_EQ(done, 1);
}

TEST(Sequence, KillTargetSilencesItsTweensInsideSequences) {
    TweenManager tweens;
    Widget label;
    Prop alpha, other;
    tweens.NewSequence()
        .Append(tweens.To(alpha.Getter(), alpha.Setter(), 1, 1).SetTarget(label))
        .Join(tweens.To(other.Getter(), other.Setter(), 1, 1));
    tweens.Advance(0.25f, 0.25f);
    // The count returned leaves out a tween inside a sequence, yet the tween is silenced: alpha
    // stays at 1 write while other reaches 4.
    EXPECT_EQ(tweens.KillTarget(label), 0);
    Frames(tweens, 3, 0.25f);
    EXPECT_EQ(alpha.writes, 1);
    EXPECT_EQ(other.writes, 4);
}

// The sequence takes the real clock from the manager's default, and the inner tween's own choice
// of game time gives way to it. Four frames of 0.25 s of real time therefore finish the tween
// although game time stands still.
TEST(Sequence, DrivesItsTweensOnItsOwnClock) {
    TweenManager tweens;
    tweens.SetDefaultClock(TweenClock::Real);
    Prop x;
    int calls = 0;
    Tween inner = tweens.To(x.Getter(), x.Setter(), 1, 1).SetEase(Ease::Linear).SetClock(TweenClock::Game);
    tweens.NewSequence().Append(inner).AppendCallback([&] { ++calls; });
    // The added tween is no longer counted on its own.
    EXPECT_EQ(tweens.Count(), 1);
    Frames(tweens, 2, 0);
    EXPECT_FLOAT_EQ(x.value, 0);
    for (int i = 0; i < 4; ++i) tweens.Advance(0, 0.25f); // time stopped; the sequence runs on real time
    EXPECT_FLOAT_EQ(x.value, 1);
    EXPECT_EQ(calls, 1);
}

TEST(Sequence, PauseHoldsItsTweens) {
    TweenManager tweens;
    Prop x;
    Tween inner = tweens.To(x.Getter(), x.Setter(), 1, 1).SetEase(Ease::Linear);
    Sequence s = tweens.NewSequence().Append(inner);
    tweens.Advance(0.25f, 0.25f);
    s.Pause();
    // Pausing the sequence shows through the inner handle, although the tween itself was never
    // paused.
    EXPECT_FALSE(inner.IsPlaying());
    Frames(tweens, 3, 0.25f);
    EXPECT_FLOAT_EQ(x.value, 0.25f);
    s.Play();
    EXPECT_TRUE(inner.IsPlaying());
    tweens.Advance(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(x.value, 0.5f);
    // The 0.75 s spent paused is not made up: 0.25 s before the pause and 0.25 s after it.
    EXPECT_FLOAT_EQ(inner.Elapsed(), 0.5f);
}

// A refused call logs its message and leaves the sequence as it was. In the cases where the tween
// was properly added, it starts after the 0.25 s interval, so two frames take it to 0.25.
TEST(Sequence, MisuseIsRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::function<void(TweenManager&, Prop&, Sequence&, Tween&)> misuse;
        const char* message;
        bool tweenActive;
        float valueAfter; ///< two frames of 0.25 s after the misuse (the tween starts after 0.25 s)
    };
    const Case cases[] = {
        {"kill a tween inside a sequence",
         [](TweenManager&, Prop&, Sequence& s, Tween& t) {
             s.Append(t);
             t.Kill();
         },
         "Tween: Kill on a tween inside a sequence is ignored; use the sequence instead", true, 0.25f},
        {"pause a tween inside a sequence",
         [](TweenManager&, Prop&, Sequence& s, Tween& t) {
             s.Append(t);
             t.Pause();
         },
         "Tween: Pause on a tween inside a sequence is ignored; use the sequence instead", true, 0.25f},
        {"loops set after joining",
         [](TweenManager&, Prop&, Sequence& s, Tween& t) {
             s.Append(t);
             t.SetLoops(3);
         },
         "Tween: SetLoops on a tween inside a sequence is ignored; set it before adding the tween", true, 0.25f},
        {"add to a started sequence",
         [](TweenManager& m, Prop&, Sequence& s, Tween& t) {
             // Even an Advance of 0 s starts the sequence and closes it to new entries. The
             // refused tween is ended and not left to play alone, which would bring it to 0.5
             // after two frames.
             m.Advance(0, 0);
             s.Append(t);
         },
         "Sequence: Append on a sequence that has started is ignored; build a sequence before the next Advance", false, 0},
        {"add one tween to two sequences",
         [](TweenManager& m, Prop&, Sequence& s, Tween& t) {
             s.Append(t);
             // The first sequence keeps the tween and goes on driving it; the second is left
             // without it.
             m.NewSequence().Append(t);
         },
         "Sequence: Append of a tween that already plays is ignored; add a tween right after creating it, and to one sequence only", true,
         0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TweenManager tweens;
        Prop x;
        Sequence s = tweens.NewSequence().AppendInterval(0.25f);
        Tween t = tweens.To(x.Getter(), x.Setter(), 1, 1).SetEase(Ease::Linear);
        c.misuse(tweens, x, s, t);
        EXPECT_TRUE(log.Has(c.message));
        EXPECT_EQ(t.IsActive(), c.tweenActive);
        Frames(tweens, 2, 0.25f);
        EXPECT_FLOAT_EQ(x.value, c.valueAfter);
    }
}

} // namespace
} // namespace rk::test
