#include "app/GameDriver.h"

#include "leaderboard/Timer.h"
#include "level_flow/LevelData.h"
#include "level_flow/WinController.h"
#include "save/SaveSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace rk::test {
namespace {

std::string RecordingOf(const std::string& level) { return ShippedContentDir() + "/recordings/" + level + ".jsonl"; }

// Every shipped level comes with a recording that wins it (assets/recordings/<Scene>.jsonl);
// replayed by the game's own command line, headless, on a fresh player's data, it ends won.
TEST(LevelRecordings, EveryShippedLevelIsWonByItsRecording) {
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    for (const std::string& name : levels) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(RecordingOf(name))) << RecordingOf(name);
        TempDir data;
        const std::string command = std::string(RK_BINARY_DIR) + "/rollkey --headless --scene " + name + " --input " + RecordingOf(name) +
            " --assets " + ShippedContentDir() + " --data-dir " + data.Path().string() + " 2>/dev/null";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 4096> buffer;
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        EXPECT_EQ(pclose(pipe), 0);
        EXPECT_NE(out.find("scene=" + name + " "), std::string::npos) << out;
        EXPECT_NE(out.find(" result=won"), std::string::npos) << out;
    }
}

// The levels open one after another in the order of the scene list: each level's record names
// the next level's, and the last names none.
TEST(LevelRecordings, LevelRecordsLinkInTheSceneListOrder) {
    const std::vector<std::string> levels = ShippedLevels();
    GameDriver game;
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        game.Start(levels[i]);
        const WinController* win = game.Active().Find<WinController>();
        ASSERT_NE(win, nullptr);
        ASSERT_NE(win->LevelData(), nullptr);
        EXPECT_EQ(win->LevelData()->Name(), levels[i]);
        if (i + 1 < levels.size()) {
            ASSERT_NE(win->LevelData()->nextLevel, nullptr);
            EXPECT_EQ(win->LevelData()->nextLevel->Name(), levels[i + 1]);
        } else {
            EXPECT_EQ(win->LevelData()->nextLevel, nullptr);
        }
    }
}

// Played in the game with a leaderboard service on loopback, each recording completes its
// level, its time reaches the level's own board, and the next level is unlocked.
TEST(LevelRecordings, EachWinSubmitsItsTimeAndUnlocksTheNextLevel) {
    LiveBoard board;
    board.Start();
    for (const std::string& name : ShippedLevels()) {
        SCOPED_TRACE(name);
        GameDriver game(board.BaseAddress());
        game.Start(name);
        const std::optional<std::string> boardKey = game.Test().GetEngine().Content().Setting("leaderboard.levels." + name);
        ASSERT_TRUE(boardKey) << "the settings name no board for " << name;
        game.PlayRecording(RecordingOf(name));
        ASSERT_TRUE(LevelCompleted(game.Active()));
        Timer* timer = game.Active().Find<Timer>();
        ASSERT_NE(timer, nullptr);
        const int time = timer->GetTime();
        EXPECT_GT(time, 0);
        ASSERT_TRUE(game.Until([&] { return board.Store().EntryCount(*boardKey) == 1; }, "the run's entry on the level's board"));
        EXPECT_EQ(std::abs(board.Store().Query({.publicKey = *boardKey}).at(0).score), time);

        const WinController& win = *game.Active().Find<WinController>();
        const SaveSystem save = SaveSystem::Of(win);
        EXPECT_TRUE(win.LevelData()->Completed(save));
        if (win.LevelData()->nextLevel) {
            EXPECT_TRUE(win.LevelData()->nextLevel->Unlocked(save));
        }
    }
}

} // namespace
} // namespace rk::test
