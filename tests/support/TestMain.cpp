#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Log lines are captured by the tests that check them; RK_TEST_LOG=1 shows all of them.
    const char* show = std::getenv("RK_TEST_LOG");
    rk::Log::SetEchoToStderr(show && *show == '1');
    return RUN_ALL_TESTS();
}
