#include "app/GameDriver.h"

#include "level_objects/RandomForceAdder.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace rk::test {
namespace {

// The Night Foundry's hoppers throw crates for as long as the level runs; the crates that fall
// into the slag or the abyss, and those left lying on the course, go again, so however long a
// player stays the live crates stay few while hundreds are thrown.
TEST(FoundryCrates, ThrownCratesAreRemovedSoFewLiveAtOnce) {
    GameDriver game;
    game.Start("Level7");
    std::set<const SceneObject*> live;
    size_t thrown = 0;
    size_t most = 0;
    for (int frame = 0; frame < 90 * 60; ++frame) {
        game.Frame();
        std::set<const SceneObject*> now;
        for (RandomForceAdder* crate : game.Active().FindAll<RandomForceAdder>()) now.insert(&crate->Owner());
        thrown += static_cast<size_t>(std::count_if(now.begin(), now.end(), [&](const SceneObject* c) { return !live.contains(c); }));
        live = std::move(now);
        most = std::max(most, live.size());
    }
    EXPECT_GT(thrown, 250u) << most;
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, 28u) << thrown;
}

} // namespace
} // namespace rk::test
