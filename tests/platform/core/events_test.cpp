/*
 * Checks events whose subscription objects decide how long a listener stays, wired events whose
 * listeners are component methods or plain callables, and a seeded random generator. The event
 * tests change the listeners during or between raises and compare what was called. The generator
 * tests compare two equal seeds draw by draw, then look at the spread of many draws.
 */
#include "support/TestScene.h"
#include "support/TestTypes.h"

#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/WiredEvent.h"

#include <gtest/gtest.h>

#include <optional>

namespace rk::test {
namespace {

TEST(Events, SubscriptionEndsWithItsOwner) {
    Event<int> coins;
    int seen = 0;
    {
        Subscription s = coins.Subscribe([&](int v) { seen = v; });
        EXPECT_TRUE(coins.HasSubscribers());
        coins.Raise(3);
    }
    coins.Raise(7);
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(coins.HasSubscribers());
}

TEST(Events, ListenersMayUnsubscribeAndSubscribeWhileRaised) {
    Event<> e;
    std::vector<std::string> calls;
    std::optional<Subscription> second;
    std::vector<Subscription> added;
    Subscription first = e.Subscribe([&] {
        calls.push_back("first");
        second.reset(); // removed during the raise: not called
        added.push_back(e.Subscribe([&] { calls.push_back("added"); })); // added during the raise: next time
    });
    second.emplace(e.Subscribe([&] { calls.push_back("second"); }));
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // The subscription made inside the raise lives in this vector, so clearing it ends that
    // listener; with first reset as well, the second raise has nobody left to call.
    added.clear();
    first.Reset();
    e.Raise();
    EXPECT_TRUE(calls.empty());
}

TEST(Events, SubscriptionOutlivingTheEventIsHarmless) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    s.Reset();
    EXPECT_FALSE(s.Active());
}

TEST(WiredEvents, CodeListenersSkipDestroyedOwnersAndRemoveEveryCopy) {
    TestScene t;
    auto& counter = t.Create("C").AddComponent<Counter>();
    auto& other = t.Create("D").AddComponent<Counter>();
    WiredEvent<> pressed;
    pressed.AddListener(&counter, &Counter::Add);
    pressed.AddListener(&counter, &Counter::Add);
    pressed.AddListener(&other, &Counter::Add);
    pressed.Invoke();
    EXPECT_EQ(counter.total, 2);
    // Add was bound twice to counter and this one call takes both bindings away, so the next
    // Invoke leaves counter at 2 and brings other from 1 to 2.
    pressed.RemoveListener(&counter, &Counter::Add);
    pressed.Invoke();
    EXPECT_EQ(counter.total, 2);
    EXPECT_EQ(other.total, 2);
    Destroy(other.Owner());
    t.Step();
    EXPECT_EQ(pressed.ListenerCount(), 0u);
    pressed.Invoke(); // must not touch the freed counter
}

TEST(WiredEvents, ListenerAddedDuringInvokeWaitsForTheNextOne) {
    WiredEvent<int> e;
    int calls = 0;
    e.AddListener([&](int) {
        ++calls;
        e.AddListener([&](int) { ++calls; });
    });
    e.Invoke(1);
    EXPECT_EQ(calls, 1);
}

TEST(Random, SameSeedSameSequenceAndBoundsHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const float f = a.Range(-2.0f, 2.0f);
        EXPECT_EQ(f, b.Range(-2.0f, 2.0f));
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
        // The integer range leaves out its upper bound, while the float check above admits 2.0.
        const int n = a.Range(0, 3);
        EXPECT_EQ(n, b.Range(0, 3));
        EXPECT_TRUE(n >= 0 && n < 3);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Random, EveryIndexOfARangeIsDrawn) {
    Random r(7);
    int seen[4] = {};
    for (int i = 0; i < 4000; ++i) ++seen[r.Range(0, 4)];
    // 4000 draws over 4 values average 1000 each with a standard deviation near 27, so 150 leaves
    // wide room.
    for (int count : seen) EXPECT_NEAR(count, 1000, 150);
}

} // namespace
} // namespace rk::test
