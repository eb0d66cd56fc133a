/*
 * Checks the run timer and what hangs on it: the time shown, the score taken from it, the player
 * name sent with that score, and the screens for entering a name and viewing the board. The scenes
 * have no leaderboard service, so the table's rows stay empty throughout. Taking the time also
 * stops the timer, and submitting a score does so on its way from the timer through the
 * ScoreManager to the board. Names pass between scenes through the preferences store.
 */
#include "leaderboard/LeaderboardScene.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rk::test {
namespace {

TEST(RunTimer, ShowsMinutesPaddedSecondsAndHundredths) {
    // Minutes are not capped at 59 and there is no hours part, so 3600.5 s reads "60:00.50".
    struct Case {
        const char* name;
        float seconds;
        const char* shown;
    };
    // The hundredths are truncated as the score is, so the last reading is the time submitted.
    for (const Case c :
         {Case{"start", 0, "0:00.00"}, Case{"just under a minute", 59.99f, "0:59.99"}, Case{"a minute", 60, "1:00.00"},
          Case{"seconds padded", 65.25f, "1:05.25"}, Case{"a run", 83.456f, "1:23.45"}, Case{"an hour", 3600.5f, "60:00.50"}}) {
        SCOPED_TRACE(c.name);
        LeaderboardScene s;
        s.GetTimer().seconds = c.seconds;
        s.Test().Step(1, 0.0f); // a frame of no time: the text shows the value as it is
        EXPECT_EQ(s.TimerText().text, c.shown);
    }
}

TEST(RunTimer, CountsGameTimeUntilItsTimeIsTaken) {
    LeaderboardScene s;
    s.Test().Step(50, 0.02f);
    EXPECT_NEAR(s.GetTimer().seconds, 1.0f, 1e-4f);
    // Fifty additions of 0.02 in float may end just under 1, and truncation then shows 0.99, so
    // both readings are accepted.
    EXPECT_TRUE(s.TimerText().text == "0:01.00" || s.TimerText().text == "0:00.99") << s.TimerText().text;

    // A stopped game stops the timer.
    s.Test().GetEngine().GetTime().SetTimeScale(0);
    // The snapshot is taken one frame after the scale changes, so it does not matter whether that
    // frame still counts.
    s.Test().Step(1, 0.02f);
    const float paused = s.GetTimer().seconds;
    s.Test().Step(50, 0.02f);
    EXPECT_EQ(s.GetTimer().seconds, paused);
    s.Test().GetEngine().GetTime().SetTimeScale(1);
    s.Test().Step(1, 0.02f);

    // GetTime both returns the score and stops the timer, which is why the frames below add
    // nothing and a second call gives the same score.
    const int score = s.GetTimer().GetTime();
    const float stoppedAt = s.GetTimer().seconds;
    s.Test().Step(50, 0.02f);
    EXPECT_EQ(s.GetTimer().seconds, stoppedAt);
    EXPECT_EQ(s.GetTimer().GetTime(), score);
    EXPECT_FALSE(s.GetTimer().Enabled());
}

TEST(RunTimer, TheScoreIsTheRunTimeInWholeHundredths) {
    struct Case {
        float seconds;
        int score;
    };
    // The fraction is cut off, not rounded: 83.456 s is 8345.6 hundredths and scores 8345, and
    // 0.009 s scores 0.
    for (const Case c : {Case{83.456f, 8345}, Case{59.99f, 5999}, Case{60, 6000}, Case{0.009f, 0}}) {
        SCOPED_TRACE(c.seconds);
        LeaderboardScene s;
        s.GetTimer().seconds = c.seconds;
        EXPECT_EQ(s.GetTimer().GetTime(), c.score);
        EXPECT_EQ(s.GetTimer().GetTime(), c.score);
    }
}

TEST(ScoreSubmission, RaisesTheStoredNameAndTheScoreOnceTheTimerStops) {
    LogCapture log;
    LeaderboardScene s({.storedName = "Ann"});
    s.Test().Step(10);
    std::vector<std::pair<std::string, int>> submitted;
    // This listener is added beside the authored binding, so the submission reaches both the
    // vector and the board.
    s.Score().OnScoreSumbited.AddListener([&](const std::string& name, int score) { submitted.emplace_back(name, score); });

    s.GetTimer().seconds = 83.456f;
    s.Score().SubmitScore();
    // Frames after the submission would expose a second event or a timer still running.
    s.Test().Step(10);

    EXPECT_EQ(submitted, (std::vector<std::pair<std::string, int>>{{"Ann", 8345}}));
    EXPECT_EQ(s.GetTimer().seconds, 83.456f); // stopped by the submission
    // The authored binding reached the board, which logs the entry; with no service configured
    // it says so once and leaves the table as it was.
    EXPECT_TRUE(log.Has("NameAnn : 8345"));
    // Counts over the whole log, so the view's own fetch on its first frame and the submission
    // share a single message.
    int offLines = 0;
    for (const auto& line : log.Lines()) offLines += line.text.find("no leaderboard service is configured") != std::string::npos;
    EXPECT_EQ(offLines, 1);
    for (int row = 0; row < 10; ++row) EXPECT_EQ(s.Name(row).text, "");
    EXPECT_FALSE(s.YourScore().ActiveSelf());
}

TEST(PlayerNames, TheStoredNameOrPlayerIsReadAtCreationAndTheEntryScreenShowsUntilOneIsStored) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string used;
        bool entryScreenUp;
    };
    for (const Case& c : {Case{"first start", std::nullopt, "Player", true}, Case{"a stored name", "Ann", "Ann", false}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LeaderboardScene s({.storedName = c.stored});
        // The scene data authors the name "authored"; it is replaced in both cases, by the stored
        // name or else by "Player".
        EXPECT_EQ(s.Score().playerName, c.used);
        EXPECT_TRUE(log.Has("NAME " + c.used));
        EXPECT_EQ(s.At<ui::InputField>("/Hud/NameField").text, c.used);
        EXPECT_EQ(s.Object("/NameEntry").ActiveSelf(), c.entryScreenUp);
        // The entry screen lists the HUD and win canvases, and they are enabled exactly when that
        // screen is down.
        EXPECT_EQ(s.At<ui::Canvas>("/Hud").Enabled(), !c.entryScreenUp);
        EXPECT_EQ(s.At<ui::Canvas>("/Win").Enabled(), !c.entryScreenUp);
        // Showing a name is not confirming one.
        EXPECT_EQ(s.Test().GetEngine().Prefs().HasKey(SaveKeys::kPlayerName), c.stored.has_value());
    }
}

TEST(PlayerNames, AConfirmedNameIsStoredAndReadByTheNextScene) {
    LogCapture log;
    LeaderboardScene s;
    auto& field = s.At<ui::InputField>("/NameEntry/Field");
    EXPECT_EQ(field.text, "Player");

    field.onEndEdit.Invoke("Zoe"); // the authored binding to PlayerName.SetName
    EXPECT_TRUE(log.Has("NAME Zoe"));
    EXPECT_EQ(s.Test().GetEngine().Prefs().GetString(SaveKeys::kPlayerName), "Zoe");
    field.onEndEdit.Invoke(""); // the service takes no empty name: the stored one stays
    EXPECT_EQ(s.Test().GetEngine().Prefs().GetString(SaveKeys::kPlayerName), "Zoe");

    s.At<InputNameCanvas>("/NameEntry").SetActiveCanvases(true);
    EXPECT_FALSE(s.Object("/NameEntry").ActiveSelf());
    EXPECT_TRUE(s.At<ui::Canvas>("/Hud").Enabled());
    EXPECT_TRUE(s.At<ui::Canvas>("/Win").Enabled());

    // Loads the level again in the same engine, so the name can only have come through the store.
    ASSERT_EQ(s.Test().Load("Level"), std::nullopt);
    EXPECT_EQ(s.Score().playerName, "Zoe");
    EXPECT_EQ(s.At<ui::InputField>("/Hud/NameField").text, "Zoe");
    EXPECT_FALSE(s.Object("/NameEntry").ActiveSelf());
}

TEST(BoardView, ShowHidesTheTouchControlsAndBringsUpTheBoardAndItsCloseButton) {
    LeaderboardScene s({.viewActive = false});
    s.Test().Step(2);
    LeaderbordUI& ui = s.BoardUI();
    // The view is given its button and panel as paths in the scene data; both resolve although the
    // two objects are inactive at this point.
    EXPECT_EQ(ui.Close(), &s.At<ui::Button>("/Win/Close"));
    EXPECT_EQ(ui.LeaderbordView(), &s.Object("/Win/View"));

    ui.Show();
    EXPECT_FALSE(s.Object("/Hud/MobileInput").ActiveSelf());
    EXPECT_TRUE(s.Object("/Win/View").ActiveSelf());
    EXPECT_TRUE(s.Object("/Win/Close").ActiveSelf());
    s.Test().Step(2); // the board's first frame asks for the entries; with no service, nothing changes
    EXPECT_EQ(s.Name(0).text, "");
}

} // namespace
} // namespace rk::test
