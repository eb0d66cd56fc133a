/*
 * Checks that a trim comes some time after Ask and never inside the call, and that two asks in a
 * row give one trim.
 */
#include "platform/scenes/HeapTrim.h"

#include <gtest/gtest.h>

#include <thread>

namespace rk::test {
namespace {

void WaitForTrims(const HeapTrim& trim, int count) {
    // Gives up after 400 waits of 25 ms, about 10 s, without failing, so the caller checks the
    // count itself.
    for (int i = 0; i < 400 && trim.Done() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

TEST(HeapTrim, TrimsOnItsHelperAWhileAfterAnAskAndAsksCloseTogetherOnce) {
    HeapTrim trim;
    EXPECT_EQ(trim.Done(), 0) << "nothing asked, nothing trimmed";
    trim.Ask();
    EXPECT_EQ(trim.Done(), 0) << "not in the frame that asked";
    WaitForTrims(trim, 1);
    EXPECT_EQ(trim.Done(), 1);
    trim.Ask();
    trim.Ask();
    WaitForTrims(trim, 2);
    std::this_thread::sleep_for(HeapTrim::kDelay * 2);
    EXPECT_EQ(trim.Done(), 2);
    trim.Ask(); // still due as the trim ends: dropped
}

} // namespace
} // namespace rk::test
