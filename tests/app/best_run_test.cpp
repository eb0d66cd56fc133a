#include "app/GameDriver.h"

#include "leaderboard/Timer.h"
#include "level_flow/LevelController.h"
#include "level_flow/WinController.h"
#include "save/SaveKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rk::test {
namespace {

namespace fs = std::filesystem;

InputScript Read(const fs::path& file) {
    InputScript script;
    EXPECT_EQ(InputScript::Load(file.string(), script), std::nullopt);
    return script;
}

/// Loads `level` from the scene being played, as the map's pads do, and stops in the frame
/// whose end loads it: the level's first frame is the next one.
void LoadFromHere(GameDriver& game, const std::string& level) {
    LevelController* levels = game.Active().Find<LevelController>();
    ASSERT_NE(levels, nullptr);
    levels->LoadScene(level);
    ASSERT_TRUE(game.UntilScene(level));
}

int RunTime(GameDriver& game) { return game.Active().Find<Timer>()->GetTime(); }

/// Plays the recording `file` from the next frame on, to its end; the ball's place at the end
/// of the frame the level was won in.
Vec3 PlayAndWin(GameDriver& game, const std::string& file) {
    std::optional<Vec3> won;
    game.PlayRecording(file, [&] {
        if (!won && LevelCompleted(game.Active())) won = game.Object("/Ball")->Position();
    });
    EXPECT_TRUE(won) << file << " did not win";
    return won.value_or(Vec3{0, 0, 0});
}

// Every level reached from the map and won is kept frame for frame from its first frame to
// the winning one; watched from the map, it plays again exactly as it was played (same time,
// same place at the win), on the saved values of the run's start, and nothing the replay
// collects or costs reaches the player's data.
TEST(BestRun, AWonRunIsKeptAndWatchedAsItWasPlayed) {
    GameDriver game;
    game.Prefs().SetString(SaveKeys::kPlayerName, "Ann");
    game.Start("LevelMap");
    game.Idle(31); // the map's frames leave the clocks and the random numbers somewhere else
    EXPECT_FALSE(game.Shown("/Hud/Levels/Row0/Watch")); // nothing to watch yet
    for (const std::string& level : ShippedLevels()) {
        SCOPED_TRACE(level);
        LoadFromHere(game, level);
        const std::string shipped = ShippedContentDir() + "/recordings/" + level + ".jsonl";
        const Vec3 ballAtTheWin = PlayAndWin(game, shipped);
        const int time = RunTime(game);
        EXPECT_FALSE(game.Shown("/Rig/Hud/Replay"));
        const int coins = game.Prefs().GetInt(SaveKeys::kCoins);
        const int hearts = game.Prefs().GetInt(SaveKeys::kHeards);
        EXPECT_EQ(game.Prefs().GetInt(SaveKeys::BestRunKey(level)), time);

        const fs::path best = game.DataDir() / "runs" / (level + ".best.jsonl");
        ASSERT_TRUE(fs::exists(best));
        ASSERT_TRUE(fs::exists(game.DataDir() / "runs" / (level + ".last.jsonl")));
        const InputScript kept = Read(best), played = Read(shipped);
        ASSERT_GT(kept.FrameCount(), 60u);
        ASSERT_LE(kept.FrameCount(), played.FrameCount());
        for (size_t i = 0; i < kept.FrameCount(); ++i) {
            ASSERT_EQ(kept.FrameDuration(i), played.FrameDuration(i)) << "frame " << i;
            ASSERT_EQ(kept.Frame(i).state.held, played.Frame(i).state.held) << "frame " << i;
        }
        ASSERT_TRUE(kept.StoreSnapshot());
        const auto bestWritten = fs::last_write_time(best);

        LoadFromHere(game, "LevelMap");
        game.Prefs().SetInt(SaveKeys::kCoins, 7); // the player spends and loses hearts meanwhile
        game.Prefs().SetInt(SaveKeys::kHeards, 1);
        game.Idle(17);
        const std::string watch = "/Hud/Levels/Row" + level.substr(5) + "/Watch";
        ASSERT_TRUE(game.Shown(watch));
        game.Click(watch); // the level loads with the frame of the click
        ASSERT_EQ(game.SceneName(), level);
        InputModule& input = *game.Test().GetEngine().GetModule<InputModule>();
        game.Test().GetEngine().RunFrame(input.NextScriptFrameDuration().value_or(0));
        EXPECT_TRUE(game.Shown("/Rig/Hud/Replay"));
        EXPECT_EQ(game.RunScriptToItsEnd() + 1, kept.FrameCount());
        EXPECT_TRUE(LevelCompleted(game.Active()));
        EXPECT_EQ(RunTime(game), time);
        EXPECT_TRUE(game.Object("/Ball")->Position() == ballAtTheWin);
        // The replay played on the values of the run's start: its coins were there to take again.
        EXPECT_EQ(game.Prefs().GetInt(SaveKeys::kCoins), coins);
        EXPECT_EQ(game.Prefs().GetInt(SaveKeys::kHeards), hearts);

        LoadFromHere(game, "LevelMap");
        EXPECT_EQ(game.Prefs().GetInt(SaveKeys::kCoins), 7); // and nothing of it reached the player's data
        EXPECT_EQ(game.Prefs().GetInt(SaveKeys::kHeards), 1);
        EXPECT_EQ(fs::last_write_time(best), bestWritten); // nor is the replay kept as a run
        EXPECT_FALSE(fs::exists(game.DataDir() / "runs" / (level + ".run.jsonl")));
        game.Prefs().SetInt(SaveKeys::kHeards, 5);
    }
}

// Only a faster run replaces the best; every won run becomes the last; a run left unfinished
// (a reload) keeps nothing.
TEST(BestRun, OnlyAFasterRunReplacesTheBest) {
    GameDriver game;
    game.Prefs().SetString(SaveKeys::kPlayerName, "Ann");
    game.Start("LevelMap");
    LoadFromHere(game, "Level0");
    const std::string shipped = ShippedContentDir() + "/recordings/Level0.jsonl";
    game.PlayRecording(shipped);
    const int fast = RunTime(game);
    const fs::path runs = game.DataDir() / "runs";
    const size_t bestFrames = Read(runs / "Level0.best.jsonl").FrameCount();

    LoadFromHere(game, "Level0");
    game.Idle(90); // a second and a half standing at the start
    game.PlayRecording(shipped);
    ASSERT_TRUE(LevelCompleted(game.Active()));
    EXPECT_GT(RunTime(game), fast);
    EXPECT_EQ(Read(runs / "Level0.best.jsonl").FrameCount(), bestFrames);
    const size_t lastFrames = Read(runs / "Level0.last.jsonl").FrameCount();
    EXPECT_GT(lastFrames, bestFrames + 60); // the standing start is in it
    EXPECT_EQ(game.Prefs().GetInt(SaveKeys::BestRunKey("Level0")), fast);

    LoadFromHere(game, "Level0");
    game.Idle(30);
    LoadFromHere(game, "Level0"); // reloaded before the key
    game.Idle(2);
    EXPECT_EQ(Read(runs / "Level0.last.jsonl").FrameCount(), lastFrames);
    EXPECT_TRUE(fs::exists(runs / "Level0.run.jsonl")); // the run now being played
}

} // namespace
} // namespace rk::test
