#pragma once

#include "platform/core/Math.h"

#include <gtest/gtest.h>

namespace rk::test {

/// Each component of `actual` within `tolerance` of `expected`.
inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace rk::test
