#include "app/GameDriver.h"

#include "economy/Wallet.h"
#include "level_flow/LevelCollider.h"
#include "level_flow/WinController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "save/SaveKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace rk::test {
namespace {

/// The board of the first level, as the shipped settings name it.
constexpr const char* kLevel0Board = "3b8e1f0c7a2d4e6b9c1a3f5d7e9b0c2a4f6e8d0b2c4a6e8f0d2b4c6a8e0f2d4b";

std::string SpriteOf(GameDriver& game, const std::string& path) {
    const ui::Sprite* sprite = game.At<ui::Image>(path).sprite;
    return sprite ? sprite->Name() : "";
}

// Steers the ball with W, A, S and D straight at the pad at `pad`, as a player would, until the
// Play button shows.
bool RollOnto(GameDriver& game, const std::string& pad) {
    const Vec3 target = game.Object(pad)->Position();
    auto key = [](KeyCode k) { return static_cast<size_t>(k); };
    for (int i = 0; i < 1200 && !game.Shown("/Hud/Play"); ++i) {
        const Vec3 to = target - game.Object("/Ball")->Position();
        InputState s;
        if (to.z > 0.5f) s.held.set(key(KeyCode::W));
        if (to.z < -0.5f) s.held.set(key(KeyCode::S));
        if (to.x > 0.5f) s.held.set(key(KeyCode::D));
        if (to.x < -0.5f) s.held.set(key(KeyCode::A));
        game.Frame(s);
    }
    game.Frame();
    return game.Shown("/Hud/Play");
}

int CoinsLeft(GameDriver& game, int coins) {
    int left = 0;
    for (int i = 1; i <= coins; ++i)
        if (game.Shown("/Level0 Coin " + std::to_string(i))) ++left;
    return left;
}

// A new player's first session, through the shipped scenes on an empty store, with the score
// going to a real leaderboard service.
TEST(FirstLaunch, FromTheStartUpSceneToANewLookInTheSecondLevel) {
    LiveBoard board;
    board.Start();
    board.Store().Upload(kLevel0Board, board.Store().IssueUserGuid(), "Bea", -500, " ");
    board.Store().Upload(kLevel0Board, board.Store().IssueUserGuid(), "Cid", -9000, " ");
    GameDriver game(board.BaseAddress());

    // Start-up: the progress bar, then the main menu asking for a name over the other canvases.
    game.Start("0");
    EXPECT_EQ(game.SceneName(), "Startup");
    ASSERT_TRUE(game.UntilScene("MainMenu"));
    game.Idle(2);
    EXPECT_TRUE(game.Shown("/NameEntry"));
    EXPECT_FALSE(game.At<ui::Canvas>("/Menu").Enabled());
    EXPECT_EQ(game.At<ui::InputField>("/NameEntry/Window/Field").text, "Player");

    game.Click("/NameEntry/Window/Field");
    game.SelectAll();
    game.Type("Ann");
    game.Press(KeyCode::Return);
    EXPECT_EQ(game.Prefs().GetString(SaveKeys::kPlayerName), "Ann");
    EXPECT_FALSE(game.Shown("/NameEntry"));
    EXPECT_TRUE(game.At<ui::Canvas>("/Menu").Enabled());

    // Play: the level map, with only the first level open.
    game.Press(KeyCode::DownArrow);
    game.Press(KeyCode::Return);
    ASSERT_TRUE(game.UntilScene("LevelMap"));
    game.Idle(2);
    const size_t levels = ShippedLevels().size();
    for (size_t i = 0; i < levels; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(game.Shown("/Barriers/Barrier" + std::to_string(i) + "/Cage"), i > 0);
        EXPECT_EQ(SpriteOf(game, "/Hud/Levels/Row" + std::to_string(i) + "/Icon"), i == 0 ? "Play" : "Lock");
    }

    // Roll onto the first pad and press Enter.
    ASSERT_TRUE(game.HoldUntil(KeyCode::W, [&] { return game.Shown("/Hud/Play"); }));
    game.Press(KeyCode::Return);
    ASSERT_TRUE(game.UntilScene("Level0"));

    // The shipped recording wins it; the time goes to the board and comes back in the table.
    game.PlayRecording(ShippedContentDir() + "/recordings/Level0.jsonl");
    ASSERT_TRUE(LevelCompleted(game.Active()));
    const std::string boardPath = "/Rig/Win/View/Panel/Board";
    ASSERT_TRUE(game.Until([&] { return game.Shown(boardPath + "/YourScore"); }, "the player's line on the board"));
    game.Idle(30);
    int annRow = -1;
    for (int row = 0; row < 10; ++row)
        if (game.At<ui::Text>(boardPath + "/Row" + std::to_string(row) + "/Name").text.ends_with(". Ann")) annRow = row;
    ASSERT_EQ(annRow, 1) << "Bea's 5 s stays ahead";
    EXPECT_EQ(game.At<ui::Text>(boardPath + "/Row1/Name").color, (Rgba{1, 0.8f, 0.28f, 1}));
    EXPECT_EQ(game.At<ui::Text>(boardPath + "/Row0/Name").text, "1. Bea");
    EXPECT_TRUE(game.At<ui::Text>(boardPath + "/YourScore/Rank").text.starts_with("2st"));
    EXPECT_EQ(board.Store().Query({.publicKey = kLevel0Board}).size(), 3u);
    EXPECT_TRUE(game.Prefs().GetInt("Level0Complete") == 1 && game.Prefs().GetInt("Level1Unlock") == 1);

    // The coins taken stay taken: a reload brings none back, and the same run pays nothing.
    const int coins = game.Prefs().GetInt(SaveKeys::kCoins);
    EXPECT_GT(coins, 0);
    EXPECT_EQ(CoinsLeft(game, 16), 16 - coins);
    game.Click("/Rig/Win/Close");
    EXPECT_TRUE(game.Shown("/Rig/Win/Buttons/Next"));
    game.Press(KeyCode::R);
    game.Idle(2);
    EXPECT_EQ(game.SceneName(), "Level0");
    EXPECT_FALSE(LevelCompleted(game.Active()));
    EXPECT_EQ(CoinsLeft(game, 16), 16 - coins);
    game.PlayRecording(ShippedContentDir() + "/recordings/Level0.jsonl");
    EXPECT_TRUE(LevelCompleted(game.Active()));
    EXPECT_EQ(game.Prefs().GetInt(SaveKeys::kCoins), coins);

    // Back to the map through the pause menu: the second level is open, the first completed.
    game.Press(KeyCode::Escape);
    game.Idle(20);
    game.Click("/Rig/Pause/Panel/Map");
    ASSERT_TRUE(game.UntilScene("LevelMap"));
    game.Idle(2);
    for (size_t i = 0; i < levels; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(game.Shown("/Barriers/Barrier" + std::to_string(i) + "/Cage"), i > 1);
        EXPECT_EQ(SpriteOf(game, "/Hud/Levels/Row" + std::to_string(i) + "/Icon"), i == 0 ? "Star" : i == 1 ? "Play" : "Lock");
    }

    // The market: its tutorial on the first visit, a purchase, and the look put on.
    game.Click("/Hud/Market");
    ASSERT_TRUE(game.UntilScene("Market"));
    game.Idle(2);
    EXPECT_TRUE(game.Shown("/Tutorial"));
    EXPECT_FALSE(game.Shown("/MarketCanvas"));
    game.Click("/Tutorial/Window/Ok");
    EXPECT_FALSE(game.Shown("/Tutorial"));
    ASSERT_TRUE(game.Shown("/MarketCanvas"));
    const std::string ruby = "/MarketCanvas/Items/Materials/Ruby";
    game.Click(ruby);
    ASSERT_TRUE(game.Shown("/Dialog"));
    EXPECT_EQ(game.At<ui::Text>("/Dialog/Window/Text").text, "Do you want to buy Ruby color for 5 coins?");
    game.Click("/Dialog/Window/Accept");
    game.Idle(1);
    EXPECT_EQ(game.Prefs().GetInt(SaveKeys::kCoins), coins - 5);
    EXPECT_FALSE(game.At<ui::Image>(ruby + "/Lock").Enabled());
    game.Click(ruby);
    EXPECT_EQ(game.At<MeshRenderer>("/DisplayBall").GetMaterial().Name(), "Ruby (Instance)");
    game.Click("/MarketCanvas/Back");
    ASSERT_TRUE(game.UntilScene("LevelMap"));

    // A second visit goes straight to the market.
    game.Idle(2);
    game.Click("/Hud/Market");
    ASSERT_TRUE(game.UntilScene("Market"));
    game.Idle(2);
    EXPECT_FALSE(game.Shown("/Tutorial"));
    EXPECT_TRUE(game.Shown("/MarketCanvas"));
    game.Click("/MarketCanvas/Back");
    ASSERT_TRUE(game.UntilScene("LevelMap"));
    game.Idle(2);

    // The second level, reached by its pad, and the ball wears the look bought.
    ASSERT_TRUE(RollOnto(game, "/Pads/Pad1"));
    game.Press(KeyCode::Return);
    ASSERT_TRUE(game.UntilScene("Level1"));
    game.Idle(1);
    EXPECT_EQ(game.At<MeshRenderer>("/Ball").GetMaterial().Name(), "Ruby (Instance)");
}

} // namespace
} // namespace rk::test
