/*
 * Plays the level map against the shipped level list, which fixes the order the tests expect: the
 * level at index i owns row, barrier and pad i. One test compares the built map with that list.
 * The other places the ball on each pad in turn and presses Enter, then expects either the level's
 * scene or, where its scene file is absent, a logged refusal. Preferences are written before
 * Start, so the map is loaded with every level already unlocked.
 */
#include "app/GameDriver.h"

#include "level_flow/LevelCollider.h"
#include "level_flow/LevelData.h"
#include "level_flow/LevelUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rk::test {
namespace {

// Gives the position in scenes.json, counted from 0 over all scenes, not just levels. A name the
// list lacks gives the list's size.
int SceneIndexOf(const std::string& scene) {
    std::ifstream list(ShippedContentDir() + "/scenes.json");
    const std::vector<std::string> scenes = nlohmann::json::parse(list)["scenes"].get<std::vector<std::string>>();
    return static_cast<int>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin());
}

// Every level of the scene list has its row, its barrier and its pad on the map, in the list's
// order.
TEST(LevelMap, EveryShippedLevelHasARowABarrierAndAPad) {
    const std::vector<std::string> levels = ShippedLevels();
    GameDriver game;
    game.Start("LevelMap");
    game.Idle(2);
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        const std::string n = std::to_string(i);
        const LevelUI& row = game.At<LevelUI>("/Hud/Levels/Row" + n + "/Icon");
        ASSERT_NE(row.levelData, nullptr);
        EXPECT_EQ(row.levelData->Name(), levels[i]);
        // Paths count from 0 but the player's numbers count from 1: Row0 reads "1. ".
        EXPECT_TRUE(game.At<ui::Text>("/Hud/Levels/Row" + n + "/Name/En").text.starts_with(std::to_string(i + 1) + ". "));
        const LevelCollider& barrier = game.At<LevelCollider>("/Barriers/Barrier" + n);
        ASSERT_NE(barrier.levelData, nullptr);
        EXPECT_EQ(barrier.levelData->Name(), levels[i]);
        EXPECT_NE(game.Object("/Pads/Pad" + n), nullptr);
    }
    // Index size() is one past the last level, so a pad there would belong to no level.
    EXPECT_EQ(game.Object("/Pads/Pad" + std::to_string(levels.size())), nullptr);
}

// With every level open, each pad shows its level's number and name and Enter on it loads that
// level (or, for a level whose scene this content lacks, says the load cannot happen).
TEST(LevelMap, EnterOnAPadLoadsItsLevel) {
    const std::vector<std::string> levels = ShippedLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        const std::string n = std::to_string(i);
        LogCapture log;
        GameDriver game;
        game.Prefs().SetString(SaveKeys::kPlayerName, "Ann");
        for (const std::string& level : levels) game.Prefs().SetInt(level + "Unlock", 1);
        game.Start("LevelMap");
        game.Idle(2);
        EXPECT_FALSE(game.Shown("/Barriers/Barrier" + n + "/Cage"));
        // The ball is set down half a unit below the pad's position instead of being rolled there,
        // so the test needs no steering.
        game.Object("/Ball")->SetPosition(game.Object("/Pads/Pad" + n)->Position() + Vec3(0, -0.5f, 0));
        game.Idle(30);
        ASSERT_TRUE(game.Shown("/Hud/Play"));
        for (size_t j = 0; j < levels.size(); ++j) EXPECT_EQ(game.Shown("/Hud/Pad" + std::to_string(j)), i == j);
        EXPECT_TRUE(game.At<ui::Text>("/Hud/Pad" + n + "/En").text.starts_with("Level " + std::to_string(i + 1) + ": "));
        EXPECT_TRUE(game.At<ui::Text>("/Hud/Pad" + n + "/Ru").text.starts_with("Уровень " + std::to_string(i + 1) + ": "));
        game.Press(KeyCode::Return);
        if (std::filesystem::exists(ShippedContentDir() + "/scenes/" + levels[i] + ".json")) {
            EXPECT_TRUE(game.UntilScene(levels[i]));
        } else {
            // No scene change can be waited for here, so a fixed run of frames gives a wrong load
            // time to show.
            game.Idle(180);
            EXPECT_EQ(game.SceneName(), "LevelMap");
            EXPECT_TRUE(log.Has("cannot load: scene " + std::to_string(SceneIndexOf(levels[i])) + " could not be loaded"));
        }
    }
}

} // namespace
} // namespace rk::test
