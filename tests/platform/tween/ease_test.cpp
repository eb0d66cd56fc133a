/*
 * Pins the easing curves by value: the exact ends and clamping of each listed shape, then
 * hand-worked points between them. The tween and sequence tests build their expected numbers on
 * the same curves, so a change of shape here shows up there too.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

// Kept by hand: a new Ease value goes untested for ends and clamping until it is added here.
constexpr Ease kAllEases[] = {Ease::Linear,       Ease::InQuad,     Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,
                              Ease::OutCubic,     Ease::InOutCubic, Ease::InSine,    Ease::OutSine,    Ease::InOutSine,
                              Ease::InBack,       Ease::OutBack,    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,
                              Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce};

TEST(Ease, EveryShapeStartsAtZeroEndsAtOneAndClampsTime) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(EaseValue(e, 0), 0);
        EXPECT_EQ(EaseValue(e, 1), 1);
        EXPECT_EQ(EaseValue(e, -0.5f), 0);
        EXPECT_EQ(EaseValue(e, 1.5f), 1);
        // NaN counts as time 0, so a bad time gives the start value instead of spreading into the
        // property.
        EXPECT_EQ(EaseValue(e, NAN), 0);
    }
}

TEST(Ease, KnownPoints) {
    struct Case {
        const char* name;
        Ease ease;
        float t;
        float expected;
    };
    // In-out quad at 0.25 is 2 × 0.25² = 0.125, and at 0.75 it is 1 − 2 × 0.25² = 0.875. The two
    // overshoot cases expect values above 1, so results must not be clamped.
    for (auto c :
         {Case{"linear", Ease::Linear, 0.3f, 0.3f}, Case{"in quad", Ease::InQuad, 0.5f, 0.25f},
          Case{"out quad", Ease::OutQuad, 0.5f, 0.75f}, Case{"in-out quad, first half", Ease::InOutQuad, 0.25f, 0.125f},
          Case{"in-out quad, middle", Ease::InOutQuad, 0.5f, 0.5f}, Case{"in-out quad, second half", Ease::InOutQuad, 0.75f, 0.875f},
          Case{"in cubic", Ease::InCubic, 0.5f, 0.125f}, Case{"out cubic", Ease::OutCubic, 0.5f, 0.875f},
          Case{"in-out cubic", Ease::InOutCubic, 0.25f, 0.0625f}, Case{"in sine", Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
          Case{"out sine", Ease::OutSine, 0.5f, std::sqrt(0.5f)}, Case{"in-out sine", Ease::InOutSine, 0.5f, 0.5f},
          Case{"out back overshoots", Ease::OutBack, 0.5f, 1.0876975f}, Case{"out elastic overshoots", Ease::OutElastic, 0.5f, 1.015625f},
          Case{"out bounce, second bounce", Ease::OutBounce, 0.5f, 0.765625f}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

// Tweens built without SetEase rely on this.
TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

} // namespace
} // namespace rk::test
