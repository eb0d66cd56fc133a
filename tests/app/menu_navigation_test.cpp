/*
 * Drives the menus as a player would, by key presses and clicks, and checks what is then on
 * screen. A table of cases covers the ways into and out of screens, each in a fresh game:
 * preferences first, then the scene, the steps and the final check. Further tests compare the
 * Leaderboards screen with the level map and the settings, measure layouts at both interface
 * scales in both languages, and follow the messages of refused loads. The last one runs each
 * listed scene and looks for logged errors. Small helpers hold the waits and the differing object
 * paths.
 */
#include "app/GameDriver.h"

#include "leaderboard/Leaderbord.h"
#include "level_flow/LevelController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "save/SaveKeys.h"
#include "settings_ui/MenuController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace rk::test {
namespace {

using Steps = std::function<void(GameDriver&)>;
using Check = std::function<bool(GameDriver&)>;

// One row of the navigation table. Steps only act, while the verdict comes from reached, which may
// itself run more frames: InScene waits for a scene change there.
struct Case {
    const char* name;
    const char* scene; ///< where the player starts
    bool tutorialSeen; ///< the market's first visit is behind them
    int coins; ///< in the wallet
    Steps steps;
    Check reached; ///< what the player sees once the steps are done
};

// Two frames pass after each key, so the focus move or the screen it opens is in place before the
// next key arrives.
void Keys(GameDriver& game, std::initializer_list<KeyCode> keys) {
    for (KeyCode key : keys) {
        game.Press(key);
        game.Idle(2);
    }
}

/// Escape, then the frames the pause menu takes to fade in (on real time: the game stands still).
void Pause(GameDriver& game) {
    game.Press(KeyCode::Escape);
    game.Idle(10);
}

// The scene name is captured by value because the returned check runs later, when the argument may
// be gone.
Check InScene(const std::string& scene) {
    return [scene](GameDriver& game) { return game.UntilScene(scene); };
}

// Both conditions count: an object can be shown while its Canvas component is disabled. Shown
// comes first, so the component is looked up only on an object that is on screen.
bool CanvasOn(GameDriver& game, const std::string& path) { return game.Shown(path) && game.At<ui::Canvas>(path).Enabled(); }

// True when the settings canvas is on and, of the three pages, just the named one shows. For
// "Audio" that means Audio shown, Graphics and Game hidden. Pass one of these three names: with
// any other, the loop would merely require all three to be hidden. The window sits under /Settings
// in the menu and on the map, and under /Rig/Settings in a level.
bool SettingsPage(GameDriver& game, const std::string& page) {
    if (!CanvasOn(game, "/Settings") && !CanvasOn(game, "/Rig/Settings")) return false;
    const std::string root = game.Object("/Settings") ? "/Settings/Window/" : "/Rig/Settings/Window/";
    for (const char* other : {"Graphics", "Audio", "Game"})
        if (game.Shown(root + other) != (page == other)) return false;
    return true;
}

// Looks at the window's contents and not at its canvas. The tab row is included because it stays
// up while Controls is open, a page the other three conditions do not cover.
bool SettingsClosed(GameDriver& game) {
    const std::string root = game.Object("/Settings") ? "/Settings/Window/" : "/Rig/Settings/Window/";
    return !game.Shown(root + "Graphics") && !game.Shown(root + "Audio") && !game.Shown(root + "Game") && !game.Shown(root + "Tabs");
}

// Reads the engine's request flag, so a Quit button can be tested while the test program keeps
// running.
bool Quitting(GameDriver& game) { return game.Test().GetEngine().QuitRequested(); }

// The path names the object that carries the MenuController: /Map on the level map, /Rig/Level in
// a level.
bool MenuOpen(GameDriver& game, const std::string& path) { return game.At<MenuController>(path).MenuState(); }

// Every screen can be reached and left with the keyboard alone and with the mouse alone.
TEST(MenuNavigation, EveryScreenIsReachedAndLeftByKeysAndByClicks) {
    using K = KeyCode;
    // Each row stands alone, so rows can be added or reordered freely. An ASSERT inside a steps
    // lambda leaves that lambda only; the row's reached check still runs afterwards, and so do the
    // later rows.
    const Case cases[] = {
        // the keyboard: arrows move a visible focus, Enter presses, Escape and Tab pause
        {"keys: menu, Play", "MainMenu", true, 0,
         [](GameDriver& g) {
             // Nothing has the focus at first, so the first Down lands on the top button and the
             // number of Downs equals a button's place: Play 1, Market 2, Leaderboards 3, Settings
             // 4, Quit 5. Inserting a button in the menu shifts the counts in the rows below.
             Keys(g, {K::DownArrow, K::Return});
         },
         InScene("LevelMap")},
        {"keys: menu, Market", "MainMenu", true, 0,
         [](GameDriver& g) {
             Keys(g, {K::DownArrow, K::DownArrow, K::Return});
         },
         InScene("Market")},
        {"keys: menu, Leaderboards and Close", "MainMenu", true, 0,
         [](GameDriver& g) {
             Keys(g, {K::DownArrow, K::DownArrow, K::DownArrow, K::Return});
             EXPECT_TRUE(CanvasOn(g, "/Boards"));
             // The focus is on the tabs when the screen opens; one Down takes it from there to
             // Close.
             Keys(g, {K::DownArrow, K::Return});
         },
         [](GameDriver& g) { return !CanvasOn(g, "/Boards") && CanvasOn(g, "/Menu"); }},
        {"keys: menu, Leaderboards, the last level's board, Close, and open again on the first", "MainMenu", true, 0,
         [](GameDriver& g) {
             Keys(g, {K::DownArrow, K::DownArrow, K::DownArrow, K::Return});
             // The focus starts on the first tab, so the last one is size() - 1 steps away: with
             // four levels, three Rights. Moving the focus does not switch boards; the Enter that
             // follows does.
             for (size_t i = 1; i < ShippedLevels().size(); ++i) Keys(g, {K::RightArrow});
             Keys(g, {K::Return});
             const std::string last = "/Boards/Window/Level" + std::to_string(ShippedLevels().size() - 1);
             EXPECT_TRUE(g.Shown(last) && !g.Shown("/Boards/Window/Level0"));
             Keys(g, {K::DownArrow, K::Return});
             EXPECT_FALSE(CanvasOn(g, "/Boards"));
             Keys(g, {K::DownArrow, K::DownArrow, K::DownArrow, K::Return});
             // The screen must not remember the board it was closed on: the last one is hidden
             // again and the first one shows.
             EXPECT_FALSE(g.Shown(last));
         },
         [](GameDriver& g) { return CanvasOn(g, "/Boards") && g.Shown("/Boards/Window/Level0"); }},
        {"keys: menu, Settings, the audio page", "MainMenu", true, 0,
         [](GameDriver& g) {
             // Settings opens with the focus on the Graphics tab, so a single Right reaches Audio.
             Keys(g, {K::DownArrow, K::DownArrow, K::DownArrow, K::DownArrow, K::Return, K::RightArrow, K::Return});
         },
         [](GameDriver& g) { return SettingsPage(g, "Audio"); }},
        {"keys: menu, Settings and Close", "MainMenu", true, 0,
         [](GameDriver& g) {
             Keys(g, {K::DownArrow, K::DownArrow, K::DownArrow, K::DownArrow, K::Return});
             EXPECT_TRUE(SettingsPage(g, "Graphics"));
             // Close is the fifth entry in the tab row, four Rights from Graphics.
             Keys(g, {K::RightArrow, K::RightArrow, K::RightArrow, K::RightArrow, K::Return});
         },
         SettingsClosed},
        {"keys: menu, Quit", "MainMenu", true, 0,
         [](GameDriver& g) {
             Keys(g, {K::DownArrow, K::DownArrow, K::DownArrow, K::DownArrow, K::DownArrow, K::Return});
         },
         Quitting},
        {"keys: map, Escape, Market", "LevelMap", true, 0,
         [](GameDriver& g) {
             // The map's pause menu counts the same way from its first Down: Resume 1, Market 2,
             // Main menu 4.
             Pause(g);
             Keys(g, {K::DownArrow, K::DownArrow, K::Return});
         },
         InScene("Market")},
        {"keys: map, Escape, Main menu", "LevelMap", true, 0,
         [](GameDriver& g) {
             Pause(g);
             Keys(g, {K::DownArrow, K::DownArrow, K::DownArrow, K::DownArrow, K::Return});
         },
         InScene("MainMenu")},
        {"keys: map, Escape, Resume", "LevelMap", true, 0,
         [](GameDriver& g) {
             Pause(g);
             Keys(g, {K::DownArrow, K::Return});
         },
         [](GameDriver& g) { return !MenuOpen(g, "/Map"); }},
        {"keys: market tutorial, Got it", "Market", false, 0,
         [](GameDriver& g) {
             Keys(g, {K::DownArrow, K::Return});
         },
         [](GameDriver& g) { return !g.Shown("/Tutorial") && g.Shown("/MarketCanvas"); }},
        {"click an item, then Enter twice: the focus goes up to the dialog and buys", "Market", true, 20,
         [](GameDriver& g) {
             // The wallet starts at 20 and the check wants 15, so the ruby costs 5 and must be
             // paid for exactly once. A dialog that closed without buying would leave 20 and fail.
             g.Click("/MarketCanvas/Items/Materials/Ruby");
             ASSERT_TRUE(g.Shown("/Dialog"));
             Keys(g, {K::Return});
             EXPECT_TRUE(g.Shown("/Dialog")) << "the first Enter only moves the focus to the dialog";
             Keys(g, {K::Return});
         },
         [](GameDriver& g) { return !g.Shown("/Dialog") && g.Prefs().GetInt(SaveKeys::kCoins) == 15; }},
        {"keys: market, Back", "Market", true, 0,
         [](GameDriver& g) {
             Keys(g, {K::DownArrow, K::Return});
         },
         InScene("LevelMap")},
        {"keys: level, Tab pauses", "Level0", true, 0, [](GameDriver& g) { Keys(g, {K::Tab}); },
         [](GameDriver& g) { return MenuOpen(g, "/Rig/Level"); }},
        {"keys: level, Escape, Resume", "Level0", true, 0,
         [](GameDriver& g) {
             Pause(g);
             Keys(g, {K::DownArrow, K::Return});
         },
         [](GameDriver& g) { return !MenuOpen(g, "/Rig/Level"); }},
        {"keys: level, Escape, Settings", "Level0", true, 0,
         [](GameDriver& g) {
             Pause(g);
             // In a level's pause menu Resume is the first stop, Settings the third and Level map
             // the fourth.
             Keys(g, {K::DownArrow, K::DownArrow, K::DownArrow, K::Return});
         },
         [](GameDriver& g) { return SettingsPage(g, "Graphics"); }},
        {"keys: level, Escape, Level map", "Level0", true, 0,
         [](GameDriver& g) {
             Pause(g);
             Keys(g, {K::DownArrow, K::DownArrow, K::DownArrow, K::DownArrow, K::Return});
         },
         InScene("LevelMap")},
        {"keys: level, N loads the next level", "Level0", true, 0, [](GameDriver& g) { Keys(g, {K::N}); }, InScene("Level1")},
        // the mouse
        {"clicks: menu, Play", "MainMenu", true, 0, [](GameDriver& g) { g.Click("/Menu/Buttons/Play"); }, InScene("LevelMap")},
        {"clicks: menu, Leaderboards, the second board, Close", "MainMenu", true, 0,
         [](GameDriver& g) {
             g.Click("/Menu/Buttons/Leaderboards");
             g.Click("/Boards/Window/Tab1");
             EXPECT_TRUE(g.Shown("/Boards/Window/Level1") && !g.Shown("/Boards/Window/Level0"));
             g.Click("/Boards/Window/Close");
         },
         [](GameDriver& g) { return !CanvasOn(g, "/Boards"); }},
        {"clicks: menu, Settings, Game, Close", "MainMenu", true, 0,
         [](GameDriver& g) {
             g.Click("/Menu/Buttons/Settings");
             g.Click("/Settings/Window/Tabs/Game");
             EXPECT_TRUE(SettingsPage(g, "Game"));
             g.Click("/Settings/Window/Tabs/Close");
         },
         SettingsClosed},
        {"clicks: menu, Settings, Controls, Graphics", "MainMenu", true, 0,
         [](GameDriver& g) {
             g.Click("/Menu/Buttons/Settings");
             g.Click("/Settings/Window/Tabs/Controls");
             EXPECT_TRUE(g.Shown("/Settings/Window/Controls/ResetToDefaults") && !g.Shown("/Settings/Window/Game"));
             g.Click("/Settings/Window/Tabs/Graphics");
         },
         [](GameDriver& g) { return SettingsPage(g, "Graphics") && !g.Shown("/Settings/Window/Controls"); }},
        {"clicks: menu, Quit", "MainMenu", true, 0, [](GameDriver& g) { g.Click("/Menu/Buttons/Quit"); }, Quitting},
        {"clicks: map, Market, Back", "LevelMap", true, 0,
         [](GameDriver& g) {
             g.Click("/Hud/Market");
             // The market's buttons exist only once its scene has loaded, so the click on Back has
             // to wait for it, plus two frames to settle.
             ASSERT_TRUE(g.UntilScene("Market"));
             g.Idle(2);
             g.Click("/MarketCanvas/Back");
         },
         InScene("LevelMap")},
        {"clicks: map, Main menu", "LevelMap", true, 0, [](GameDriver& g) { g.Click("/Hud/Menu"); }, InScene("MainMenu")},
        {"clicks: map, Settings, Audio", "LevelMap", true, 0,
         [](GameDriver& g) {
             g.Click("/Hud/Settings");
             g.Click("/Settings/Window/Tabs/Audio");
         },
         [](GameDriver& g) { return SettingsPage(g, "Audio"); }},
        {"clicks: level, pause, Resume", "Level0", true, 0,
         [](GameDriver& g) {
             Pause(g);
             g.Click("/Rig/Pause/Panel/Resume");
         },
         [](GameDriver& g) { return !MenuOpen(g, "/Rig/Level"); }},
        {"clicks: level, pause, Restart", "Level0", true, 0,
         [](GameDriver& g) {
             // The level runs for a while first, so Restart acts on a game already under way. The
             // scene is called Level0 before and after, which leaves the closed pause menu as the
             // visible sign that the button worked.
             g.Idle(30);
             Pause(g);
             g.Click("/Rig/Pause/Panel/Restart");
             g.Idle(2);
         },
         [](GameDriver& g) { return g.SceneName() == "Level0" && !MenuOpen(g, "/Rig/Level"); }},
        {"clicks: level, pause, Settings, Close", "Level0", true, 0,
         [](GameDriver& g) {
             Pause(g);
             g.Click("/Rig/Pause/Panel/Settings");
             EXPECT_TRUE(SettingsPage(g, "Graphics"));
             g.Click("/Rig/Settings/Window/Tabs/Close");
         },
         SettingsClosed},
        {"clicks: level, pause, Quit", "Level0", true, 0,
         [](GameDriver& g) {
             Pause(g);
             g.Click("/Rig/Pause/Panel/Quit");
         },
         Quitting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each row keeps the wallet, the scene and a quit request of one row out
        // of the next.
        GameDriver game;
        game.Prefs().SetString(SaveKeys::kPlayerName, "Ann");
        // For a first visit the key is left unset rather than written as 0, as it would be for a
        // new player.
        if (c.tutorialSeen) game.Prefs().SetInt("MarketTraning", 1);
        game.Prefs().SetInt(SaveKeys::kCoins, c.coins);
        game.Start(c.scene);
        game.Idle(3);
        c.steps(game);
        game.Idle(2);
        EXPECT_TRUE(c.reached(game));
    }
}

/// What the level map calls each level of the scene list, in English and in Russian.
std::vector<std::pair<std::string, std::string>> MapNames(const std::vector<std::string>& levels) {
    // Uses a game of its own and returns copies of the texts, so the names outlive it. The pad
    // labels can be read without a ball on any pad, as their text is there even while they are
    // hidden.
    GameDriver map;
    map.Start("LevelMap");
    std::vector<std::pair<std::string, std::string>> names;
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string pad = "/Hud/Pad" + std::to_string(i);
        names.emplace_back(map.At<ui::Text>(pad + "/En").text, map.At<ui::Text>(pad + "/Ru").text);
    }
    return names;
}

// The Leaderboards screen has a tab for every level of the scene list; a click on it shows that
// level's board alone, which reads the level's own board setting, under the title the level map
// gives the level in English and Russian.
TEST(MenuNavigation, EveryLevelHasALeaderboardsTabShowingItsOwnBoard) {
    const std::vector<std::string> levels = ShippedLevels();
    const auto names = MapNames(levels);
    GameDriver game;
    game.Prefs().SetString(SaveKeys::kPlayerName, "Ann");
    game.Start("MainMenu");
    game.Idle(3);
    game.Click("/Menu/Buttons/Leaderboards");
    ASSERT_TRUE(CanvasOn(game, "/Boards"));
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        const std::string panel = "/Boards/Window/Level" + std::to_string(i);
        game.Click("/Boards/Window/Tab" + std::to_string(i));
        // Checks all panels after each click, so a board left open beneath the new one fails as
        // well as a missing one.
        for (size_t j = 0; j < levels.size(); ++j) EXPECT_EQ(game.Shown("/Boards/Window/Level" + std::to_string(j)), i == j);
        // Object names count from 0 and labels from 1: Tab0 is labelled "1".
        EXPECT_EQ(game.At<ui::Text>("/Boards/Window/Tab" + std::to_string(i) + "/Label").text, std::to_string(i + 1));
        EXPECT_EQ(game.At<ui::Text>(panel + "/Title/En").text, names[i].first);
        EXPECT_EQ(game.At<ui::Text>(panel + "/Title/Ru").text, names[i].second);
        const std::optional<std::string> key = game.Test().GetEngine().Content().Setting("leaderboard.levels." + levels[i]);
        ASSERT_TRUE(key.has_value());
        // Compares the board's key with the setting for this level's name, which catches two
        // panels wired to the same board.
        EXPECT_EQ(game.At<Leaderbord>(panel + "/Board").publicLeaderbordKey, *key);
    }
    // The first index past the list must have neither tab nor panel, so the screen cannot keep one
    // for a level that was removed.
    EXPECT_EQ(game.Object("/Boards/Window/Tab" + std::to_string(levels.size())), nullptr);
    EXPECT_EQ(game.Object("/Boards/Window/Level" + std::to_string(levels.size())), nullptr);
}

/// Starts `scene` for a player named Ann in `language` (0 English, 1 Russian) at interface
/// scale `scale`, and lets it lay out.
ui::UiSystem& OpenMenu(GameDriver& game, int language, float scale, const std::string& scene = "MainMenu") {
    // The order matters: the language is stored before the scene starts, but the scale can be set
    // only afterwards, because the UiSystem is found through the active scene. The returned
    // reference belongs to that scene, so use it only while the scene stays loaded.
    game.Prefs().SetString(SaveKeys::kPlayerName, "Ann");
    game.Prefs().SetInt("Language", language);
    game.Start(scene);
    ui::UiSystem& ui = *ui::UiSystem::Of(game.Active());
    ui.SetInterfaceScale(scale);
    game.Idle(3);
    return ui;
}

// At both ends of the interface scale, in both languages, every control and text of the main
// menu, of the level map's interface and of the pause menu lies inside the window (their
// canvases grow only as far as their layout still fits), and the larger scale makes them larger.
TEST(MenuNavigation, MenusFitTheWindowAtBothEndsOfTheScale) {
    for (const auto& [scene, canvas] : {std::pair{"MainMenu", "/Menu"}, std::pair{"LevelMap", "/Hud"}, std::pair{"Level0", "/Rig/Pause"}})
        for (int language : {0, 1}) {
            // Carries the 100 % result over to the 200 % pass, so 1.0 has to come first in the
            // scale list. It starts afresh for each scene and language.
            float scaleAt100 = 0;
            for (float scale : {1.0f, 2.0f}) {
                SCOPED_TRACE(std::string(scene) + (language ? " in Russian at " : " in English at ") + std::to_string(scale));
                GameDriver game;
                // The first level won with a kept best run, so its row shows its Replay button.
                game.Prefs().SetInt(SaveKeys::LevelCompleteKey("Level0"), 1);
                game.Prefs().SetInt(SaveKeys::LevelUnlockKey("Level1"), 1);
                std::filesystem::create_directories(game.DataDir() / "runs");
                // The run file must be in the data directory before the scene starts. A shipped
                // recording serves as the best run, and the check on Row0/Watch below confirms
                // that the map picked it up.
                std::filesystem::copy_file(ShippedContentDir() + "/recordings/Level0.jsonl", game.DataDir() / "runs" / "Level0.best.jsonl");
                ui::UiSystem& ui = OpenMenu(game, language, scale, scene);
                if (std::string(scene) == "Level0") {
                    game.Press(KeyCode::Escape); // the pause menu
                    game.Idle(30);
                }
                // Brings the rectangles up to date before they are read.
                ui.UpdateLayout();
                int inside = 0;
                for (ui::RectTransform* rect : game.Active().FindAll<ui::RectTransform>()) {
                    // The slash after the canvas name keeps out the canvas itself and any
                    // neighbour whose name merely begins the same way. Hidden elements are
                    // skipped, since they need not fit.
                    if (!rect->IsActiveAndEnabled() || !rect->Owner().Path().starts_with(std::string(canvas) + "/")) continue;
                    SCOPED_TRACE(rect->Owner().Path());
                    const ui::UiRect r = rect->ScreenRect();
                    // The right and bottom edges may overshoot by half a pixel to allow for
                    // rounding; the left and top edges may not.
                    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.Right() <= ui.ScreenSize().x + 0.5f && r.Bottom() <= ui.ScreenSize().y + 0.5f);
                    ++inside;
                }
                // Without a minimum, a wrong canvas path would match nothing and the loop would
                // pass having checked nothing.
                EXPECT_GE(inside, 5);
                if (std::string(scene) == "LevelMap") {
                    EXPECT_TRUE(game.Shown("/Hud/Levels/Row0/Watch"));
                }
                const float pixelsPerUnit = game.At<ui::Canvas>(canvas).ScaleFactor();
                // The larger setting has to gain more than 5 %, not double, because a canvas stops
                // growing where its layout would no longer fit. A factor of 1.5 at 100 % must
                // therefore exceed 1.575 at 200 %.
                if (scale == 1.0f) scaleAt100 = pixelsPerUnit;
                else EXPECT_GT(pixelsPerUnit, scaleAt100 * 1.05f);
            }
        }
}

// In a 1280 x 720 window, at 100 % and at 200 % interface scale and in both languages, every
// board of the Leaderboards screen, filled with the longest names a player can take, lies in
// the window with each of its texts inside its own box.
TEST(MenuNavigation, TheLeaderboardsScreenFitsTheWindowAtBothEndsOfTheScale) {
    const std::vector<std::string> levels = ShippedLevels();
    for (int language : {0, 1})
        for (float scale : {1.0f, 2.0f}) {
            SCOPED_TRACE((language ? "Russian at " : "English at ") + std::to_string(scale));
            GameDriver game;
            ui::UiSystem& ui = OpenMenu(game, language, scale);
            game.Click("/Menu/Buttons/Leaderboards");
            for (size_t i = 0; i < levels.size(); ++i) {
                SCOPED_TRACE(levels[i]);
                const std::string panel = "/Boards/Window/Level" + std::to_string(i);
                game.Click("/Boards/Window/Tab" + std::to_string(i));
                Leaderbord& board = game.At<Leaderbord>(panel + "/Board");
                // The widest content is written straight into the labels: a two-digit rank, a name
                // made of wide letters and long times. No leaderboard service is needed for this.
                for (const Ref<ui::Text>& name : board.names) name->text = "10. WWWWWWWWWWWWWWWW";
                for (const Ref<ui::Text>& time : board.scores) time->text = "59:59";
                // The player's own score line is switched on by hand, since a hidden line would be
                // left out of the measuring below.
                board.yourScore->SetActive(true);
                board.yourScoreText->text = "10st   59:59";
                // The new texts change the layout, so it has to be computed again before anything
                // is measured.
                ui.UpdateLayout();
                const ui::UiRect window = game.At<ui::RectTransform>("/Boards/Window").ScreenRect();
                EXPECT_TRUE(window.x >= 0 && window.y >= 0 && window.Right() <= ui.ScreenSize().x && window.Bottom() <= ui.ScreenSize().y);
                int texts = 0;
                for (ui::Text* text : game.Active().FindAll<ui::Text>()) {
                    // Only texts that can be seen count. This also drops the panels of the other
                    // levels, which are hidden while this tab is selected.
                    if (text->text.empty() || !text->IsActiveAndEnabled() || !text->Owner().Path().starts_with("/Boards/")) continue;
                    SCOPED_TRACE(text->Owner().Path() + " \"" + text->text + "\"");
                    ++texts;
                    const ui::UiRect r = text->ScreenRect();
                    EXPECT_TRUE(r.x >= window.x && r.y >= window.y && r.Right() <= window.Right() && r.Bottom() <= window.Bottom());
                    const ui::TextLayout& laid = text->Measure();
                    // A text's box can lie in the window while its lines run out of the box, so
                    // each laid line is measured against the box width.
                    for (const ui::LaidLine& line : laid.lines) EXPECT_LE(line.width, r.width);
                    // Total height is lines times line height, with one unit of slack: two lines
                    // of 20 fit a box of 39 but not one of 38.
                    EXPECT_LE(laid.lines.size() * laid.lineHeight, r.height + 1);
                }
                // At least 32 texts must have been measured, so a board that failed to show its
                // rows cannot pass.
                EXPECT_GE(texts, 2 * 10 + 8 + 4);
            }
        }
}

// N on the last level, and a load of a scene the list does not have, say so on screen.
TEST(MenuNavigation, ALoadThatCannotHappenSaysSoOnScreen) {
    // One refused load: the action that asks for it, the path of the text that should appear, and
    // the exact log entry expected. The entry is a std::string because one of them is built from
    // the last level's name.
    struct Message {
        const char* name;
        std::function<void(GameDriver&)> ask;
        const char* shown;
        std::string logged;
    };
    const std::string last = ShippedLevels().back();
    const Message messages[] = {
        {"N on the last level", [](GameDriver& g) { g.Press(KeyCode::N); }, "/Rig/Messages/NoNext/Text/En",
         "cannot load: there is no scene after " + last},
        {"a scene the list does not have", [](GameDriver& g) { g.At<LevelController>("/Rig/Level").LoadScene(std::string("Level9")); },
         "/Rig/Messages/CannotLoad/Text/En", "cannot load: no scene named \"Level9\" in the scene list"},
    };
    for (const Message& m : messages) {
        SCOPED_TRACE(m.name);
        LogCapture log;
        GameDriver game;
        game.Prefs().SetString(SaveKeys::kPlayerName, "Ann");
        game.Start(last);
        game.Idle(3);
        // The message object is present from the start and only its alpha changes, so being nearly
        // transparent counts as hidden. This reading also proves that the later rise comes from
        // the request.
        EXPECT_LT(game.At<ui::Text>(m.shown).color.a, 0.05f);
        m.ask(game);
        game.Idle(60);
        // A refused load must leave the player in the level they were in.
        EXPECT_EQ(game.SceneName(), last);
        EXPECT_TRUE(log.Has(m.logged));
        EXPECT_GT(game.At<ui::Text>(m.shown).color.a, 0.9f);
        // The message has to fade without any input, within these further 240 frames.
        game.Idle(240);
        EXPECT_LT(game.At<ui::Text>(m.shown).color.a, 0.05f); // and goes again
    }
}

// Every shipped scene loads without an error and runs, on a first start and with a Russian
// player who has seen everything.
TEST(ShippedScenes, EveryOneLoadsAndRunsWithoutAnError) {
    std::ifstream list(ShippedContentDir() + "/scenes.json");
    const nlohmann::json scenes = nlohmann::json::parse(list)["scenes"];
    // The first pass writes no preferences at all, as on a new installation. The second stores a
    // name, the second language and some progress, which takes the scenes through their other
    // starting states.
    for (bool seasoned : {false, true}) {
        for (const auto& scene : scenes) {
            const std::string name = scene.get<std::string>();
            SCOPED_TRACE(name + (seasoned ? " (seasoned player)" : " (first start)"));
            // Capturing begins before the driver exists, so errors logged during start-up count
            // too.
            LogCapture log;
            GameDriver game;
            if (seasoned) {
                game.Prefs().SetString(SaveKeys::kPlayerName, "Ann");
                game.Prefs().SetInt("Language", 1);
                game.Prefs().SetInt("MarketTraning", 1);
                game.Prefs().SetInt("Level0Complete", 1);
                game.Prefs().SetInt("Level1Unlock", 1);
                game.Prefs().SetInt("Heards", 2);
            }
            game.Start(name);
            game.Idle(120);
            // Only entries at Error level fail the scene; warnings are let through.
            for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
            // the performance overlay agrees with its switch, which starts off
            for (const char* overlay : {"/Settings/Window/Graphics/Overlay", "/Rig/Settings/Window/Graphics/Overlay"})
                if (SceneObject* o = game.Object(overlay)) {
                    // Asks for the object's own switch rather than whether it is visible: inside a
                    // closed settings window it would be invisible either way. Scenes that have
                    // neither path skip the check.
                    EXPECT_FALSE(o->ActiveSelf());
                }
        }
    }
}

} // namespace
} // namespace rk::test
