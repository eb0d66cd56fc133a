/*
 * Plays the level scene through the real trigger, physics and timing path and checks what winning
 * and dying do. Each test builds a Level, moves the ball onto a trigger and reads the results from
 * components, the saved records and the recorded score. A touch of the key is followed by a timed
 * routine: the win text comes and goes, the board's close button appears, and closing the board
 * brings up the win buttons. All waits are measured in game time, so a test has to step frames
 * before it looks for a later stage.
 */
#include "level_flow/LevelFlowScene.h"

#include "ball/BallUserControl.h"
#include "leaderboard/ScoreManager.h"
#include "leaderboard/Timer.h"
#include "level_flow/Key.h"
#include "level_flow/UIController.h"
#include "level_flow/WinController.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "settings_ui/UIColorController.h"

#include <glm/geometric.hpp>

#include <optional>

namespace rk::test {
namespace {

/// The level scene, loaded, with the score submissions recorded.
struct Level {
    LevelFlowScene s;
    std::optional<int> submitted;
    explicit Level(LevelFlowOptions options = {}) : s(std::move(options)) {
        s.Load("Level");
        // The component exists only once the scene is loaded, so the listener is added after Load.
        // It captures this, so a Level must stay where it was built.
        s.At<ScoreManager>("/Level").OnScoreSumbited.AddListener([this](const std::string&, int score) { submitted = score; });
        // Two frames let the scene start up before a test moves the ball.
        s.Test().Step(2);
    }
    WinController& Win() { return s.At<WinController>("/Level"); }
    float WinTextTarget() { return s.At<UIColorController>("/WinText/Label").currentColorAlpha; }
    double Now() { return s.GetScene().GetTime().GameTime(); }
    /// Runs frames until `done` holds (at most `limit` seconds of game time); the game time then.
    double RunUntil(const std::function<bool()>& done, double limit = 10) {
        // The limit keeps a condition that never comes true from hanging the test. The returned
        // time is then simply the end of the limit, so a caller has to check the condition itself
        // or compare the time with a bound.
        const double end = Now() + limit;
        while (!done() && Now() < end) s.Test().Step(1);
        return Now();
    }
};

TEST(WinController, ReachingTheKeyCompletesTheLevel) {
    Level l;
    EXPECT_FALSE(l.Win().IsCompleted());
    EXPECT_EQ(l.s.At<ui::Text>("/Hud/Name").text, "Level1");
    EXPECT_EQ(l.s.At<ui::Text>("/Hud/Done").text, "Level complteted!");
    // The ball gets a speed first, so that the zero velocity checked below shows the win stopped
    // it.
    l.s.At<Body>("/Ball").SetVelocity({3, 0, 0});
    l.s.MoveBall(LevelFlowScene::kAtKey);

    // All in the frame of the touch: the time is submitted, the record saved, control taken.
    EXPECT_TRUE(l.submitted.has_value());
    EXPECT_TRUE(l.Win().IsCompleted());
    EXPECT_TRUE(LevelCompleted(l.s.Test().GetScene()));
    EXPECT_TRUE(l.s.Level("Level1").Completed(l.s.Save()));
    EXPECT_TRUE(l.s.Level("Level2").Unlocked(l.s.Save()));
    EXPECT_FALSE(l.s.At<BallUserControl>("/Ball").Enabled());
    EXPECT_EQ(l.s.At<Body>("/Ball").Velocity(), Vec3(0, 0, 0));
    EXPECT_EQ(l.s.At<UIColorController>("/Hud/Name").currentColorAlpha, 0);
    EXPECT_EQ(l.s.Object("/Key"), nullptr);
    // The label stays hidden in these frames because the routine raises it only half a second
    // after the touch.
    EXPECT_EQ(l.WinTextTarget(), 0);

    // A dead zone still sends the ball back after the win.
    l.s.MoveBall(LevelFlowScene::kInPit);
    EXPECT_EQ(l.s.Object("/Ball")->Position(), LevelFlowScene::kBallStart);
}

TEST(WinController, WinRoutineTimingFollowsGameTime) {
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        Level l;
        l.s.GetScene().GetTime().SetTimeScale(scale);
        // The position is set without MoveBall, whose two frames would blur the moment of the
        // touch that the times below are measured from.
        l.s.At<Body>("/Ball").SetPosition(LevelFlowScene::kAtKey);
        const double touched = l.RunUntil([&] { return l.Win().IsCompleted(); });
        ASSERT_TRUE(l.Win().IsCompleted());
        // The time went up in the frame of the touch, and the timer stopped there.
        EXPECT_TRUE(l.submitted.has_value());
        const float runTime = l.s.At<Timer>("/Level").seconds;
        constexpr double kFrame = 0.021; // a wait ends in the first frame at or after its end
        // Each wait may end up to one frame late and the delays add up, so the upper bounds allow
        // one, two and three frames. At scale 0.5 a frame covers half the game time, which puts
        // the board between 2.75 and 2.75 + 3 * 0.021 * 0.5 = 2.7815.
        const double shown = l.RunUntil([&] { return l.WinTextTarget() == 1; }) - touched;
        EXPECT_GE(shown, 0.5 - 1e-6);
        EXPECT_LT(shown, 0.5 + kFrame * scale);
        const double hidden = l.RunUntil([&] { return l.WinTextTarget() == 0; }) - touched;
        EXPECT_GE(hidden, 1.75 - 1e-6);
        EXPECT_LT(hidden, 1.75 + 2 * kFrame * scale);
        const double board = l.RunUntil([&] { return l.s.Object("/Win/Close")->ActiveSelf(); }) - touched;
        EXPECT_GE(board, 2.75 - 1e-6);
        EXPECT_LT(board, 2.75 + 3 * kFrame * scale);
        EXPECT_EQ(l.s.At<Timer>("/Level").seconds, runTime);
    }
}

TEST(WinController, ClosingTheBoardShowsTheWinButtons) {
    Level l;
    l.s.MoveBall(LevelFlowScene::kAtKey);
    // Three seconds take the routine past the 2.75 at which the close button appears.
    l.s.Test().Advance(3);
    ASSERT_TRUE(l.s.Object("/Win/Close")->ActiveSelf());
    EXPECT_FALSE(l.s.Object("/Win/Next")->ActiveSelf());
    LogCapture log;
    l.s.At<ui::Button>("/Win/Close").onClick.Invoke();
    EXPECT_TRUE(log.Has("WinUIShowed"));
    EXPECT_TRUE(l.s.Object("/Win/Next")->ActiveSelf());
    EXPECT_EQ(UIController::Of(l.s.Test().GetScene()), &l.s.At<UIController>("/Level"));
}

TEST(UIController, NoWinButtonsIsLoggedAndShowsNothing) {
    Level l(LevelFlowOptions{.withWinButtons = false});
    LogCapture log;
    UIController::Of(l.s.Test().GetScene())->ShowWinIcon();
    EXPECT_TRUE(log.Has("WinUIShowed"));
    // An assertion rather than an expectation, because the next line reads the last log entry and
    // needs one to exist.
    ASSERT_TRUE(log.Has("winButtons.Length == 0"));
    EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
    EXPECT_FALSE(l.s.Object("/Win/Next")->ActiveSelf());
}

TEST(WinController, DeadZonesSendTheBallBackToItsStart) {
    Level l;
    l.s.MoveBall({4, 1, 4});
    l.s.MoveBall(LevelFlowScene::kInPit);
    EXPECT_EQ(l.s.Object("/Ball")->Position(), LevelFlowScene::kBallStart);
    EXPECT_FALSE(l.Win().IsCompleted());

    // A dead zone inactive before the first frame was never subscribed.
    l.s.Object("/ClosedPit")->SetActive(true);
    l.s.Test().Step(1);
    l.s.MoveBall(LevelFlowScene::kInClosedPit);
    // The start is 10 units from this pit, so a distance under 0.1 means the ball was not sent
    // back.
    EXPECT_LT(glm::distance(l.s.Object("/Ball")->Position(), LevelFlowScene::kInClosedPit), 0.1f);
}

TEST(WinController, WithoutAKeyTheLevelCannotBeWon) {
    Level l(LevelFlowOptions{.withKey = false});
    l.s.MoveBall(LevelFlowScene::kAtKey);
    // This is longer than the whole win routine, so a late win would show as well.
    l.s.Test().Advance(3);
    EXPECT_FALSE(l.Win().IsCompleted());
    EXPECT_FALSE(l.submitted.has_value());
    EXPECT_FALSE(l.s.Level("Level1").Completed(l.s.Save()));
}

TEST(Key, TellsItsListenersOnceAndGoes) {
    Level l;
    Key& key = l.s.At<Key>("/Key");
    int heard = 0;
    Subscription listening = key.OnPlayerEntered.Subscribe([&] { ++heard; });
    key.OnPlayerEnter();
    // The second call comes in the same frame, while the key object still exists; after the next
    // step the reference must not be used.
    key.OnPlayerEnter();
    EXPECT_EQ(heard, 1);
    l.s.Test().Step(1);
    EXPECT_EQ(l.s.Object("/Key"), nullptr);
}

} // namespace
} // namespace rk::test
