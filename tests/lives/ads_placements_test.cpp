/*
 * Plays rewarded and interstitial advertisements on a headless engine with local ads and checks
 * what they pay, log and hold up. The rewarded cases mostly go through RewardsScene: its
 * constructor sets the failures, Load fills the store and waits for the first load, and the test
 * then shows a card and lets its time run out. The reward is read back from the wallet, the hearts
 * bar and the store. Cases that need a scene without wallet or hearts, many draws or a purchase
 * build their own scene instead. Time moves only when a test steps or advances it, so every wait
 * is explicit.
 */
#include "LivesScene.h"

#include "../economy/MarketScene.h"
#include "../platform/ads/AdsTestKit.h"
#include "lives/AdsAnimator.h"
#include "lives/AdsInitializer.h"
#include "lives/InterstitialAndroid.h"
#include "lives/SkippedAndroid.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

// Held as std::string so that they can be joined to the log prefixes with + below.
const std::string kRewarded(kRewardedPlacement);
const std::string kInterstitial(kInterstitialPlacement);

// Compares whole lines, so a longer line that merely contains the text does not count; each match
// adds 1 through the bool.
int CountLines(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text == text;
    return n;
}

/// The rewards fixture (tests/fixtures/ads/scenes/Rewards.json): the hearts scene with the
/// advertising initializer, a rewarded placement, a button offering coins for an advertisement
/// and the refill dialog's advertisement button, both bound to the placement.
class RewardsScene {
public:
    // The failures are set before any scene loads, so the initialisation and the first load can
    // already fail.
    explicit RewardsScene(AdsFailures failures = {})
        : test_(TestSceneOptions{.assetsDir = std::string(RK_SOURCE_DIR) + "/tests/fixtures/ads"}) {
        LocalAds(test_).SetFailures(failures);
    }
    // The heart count goes into the store before the scene loads, because the bar takes its count
    // from there. A failed ASSERT leaves only this method, not the calling test.
    void Load(int hearts = Heards::kFullStock) {
        test_.GetEngine().Prefs().SetInt("Heards", hearts);
        ASSERT_EQ(test_.Load("Rewards"), std::nullopt);
        // The initialisation and the first load are answered.
        test_.Advance(LocalAds(test_).Options().initializeSeconds + LocalAds(test_).Options().loadSeconds + 0.1f);
    }
    TestScene& Test() { return test_; }
    // Searches inactive objects too: a finished coins advertisement deactivates the placement's
    // object, and the tests still look at it afterwards.
    InterstitialAndroid& Placement() { return *test_.GetScene().Find<InterstitialAndroid>(FindInactive::Yes); }
    Heards& Bar() { return *test_.GetScene().Find<Heards>(FindInactive::Yes); }
    Wallet& GetWallet() { return *test_.GetScene().Find<Wallet>(); }
    bool DialogShown() { return test_.Object("/Refill")->ActiveSelf(); }
    void Press(const std::string& button) {
        test_.At<ui::Button>(button).Press();
        test_.Step();
    }
    /// Runs until the card shown now has counted down.
    void WatchToTheEnd() { test_.Advance(LocalAds(test_).Options().rewardedSeconds + 0.1f); }
    /// Takes the ball's last heart: the refill dialog opens.
    void LoseTheLastHeart() {
        // The dialog opens only if this was the last heart, so callers load the scene with one
        // heart first.
        test_.Object("/Ball")->GetComponent<Body>()->SetPosition(LivesScene::kInPit);
        test_.Step(2);
        test_.Advance(1.6f);
    }

private:
    TestScene test_;
};

TEST(AdsPlacements, ACoinsAdvertisementPaysFiftySavesThemAndEndsThePlacementCompletedOrSkipped) {
    struct Case {
        const char* name;
        bool skipped;
    };
    for (const Case& c : {Case{"completed", false}, Case{"skipped", true}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        RewardsScene s;
        s.Load();
        EXPECT_TRUE(s.Placement().Loaded());
        s.Press("/Hud/CoinsForAd");
        ASSERT_TRUE(LocalAds(s.Test()).IsShowing());
        EXPECT_TRUE(log.Has("Showing id: " + kRewarded));
        EXPECT_TRUE(log.Has("Started"));
        if (c.skipped) {
            // A rewarded card of ours cannot be skipped; a network may still report a skip,
            // as its answer once the card has gone.
            s.WatchToTheEnd();
            // Watching to the end has already paid 50 coins and put the placement away. Emptying
            // the wallet and activating the object again undoes both, so the checks below see only
            // what the skipped answer does.
            s.GetWallet().DecreaseCoins(s.GetWallet().Coins());
            s.Placement().Owner().SetActive(true);
            s.Placement().OnAdsShowComplete(kRewarded, AdsCompletionState::Skipped);
        } else {
            s.WatchToTheEnd();
        }
        EXPECT_EQ(s.GetWallet().Coins(), 50);
        EXPECT_EQ(s.Test().GetEngine().Prefs().GetInt("Coins"), 50);
        EXPECT_FALSE(s.Placement().Owner().ActiveSelf());
        EXPECT_FALSE(s.Placement().Loaded());
        // Two more seconds give an unwanted reload time to show up in the log; the one expected
        // line comes from the start.
        s.Test().Advance(2);
        EXPECT_EQ(CountLines(log, "Loading id: " + kRewarded), 1) << "no other advertisement is loaded";
    }
}

TEST(AdsPlacements, AHeartsAdvertisementRefillsToFiveClosesTheDialogAndGivesControlBack) {
    struct Case {
        const char* name;
        int hearts;
        bool fromDialog;
    };
    // A refill sets the count to five and does not add five: three hearts become 5, not 8, and a
    // full stock stays at 5.
    for (const Case& c : {Case{"the dialog after the last heart", 1, true}, Case{"three left", 3, false}, Case{"a full stock", 5, false}}) {
        SCOPED_TRACE(c.name);
        RewardsScene s;
        s.Load(c.hearts);
        if (c.fromDialog) {
            s.LoseTheLastHeart();
            ASSERT_TRUE(s.DialogShown());
            // Control has to be off here, or finding it on after the reward would prove nothing.
            ASSERT_FALSE(s.Test().Object("/Ball")->GetComponent<BallUserControl>()->Enabled());
            s.Press("/Refill/Ads");
        } else {
            // With hearts left the dialog is closed, so the placement is called directly instead
            // of through its button.
            s.Placement().ShowAdHeards();
            s.Test().Step();
        }
        ASSERT_TRUE(LocalAds(s.Test()).IsShowing());
        s.WatchToTheEnd();
        EXPECT_EQ(s.Bar().Count(), 5);
        EXPECT_EQ(s.Test().GetEngine().Prefs().GetInt("Heards"), 5);
        EXPECT_FALSE(s.DialogShown());
        EXPECT_TRUE(s.Test().Object("/Ball")->GetComponent<BallUserControl>()->Enabled());
        EXPECT_TRUE(s.Placement().Owner().ActiveSelf()) << "a hearts advertisement leaves the placement as it is";
    }
}

TEST(AdsPlacements, AFailedShowPaysNothingAndLeavesTheRefillDialogOpen) {
    LogCapture log;
    RewardsScene s({.show = true});
    s.Load(1);
    s.LoseTheLastHeart();
    s.Press("/Refill/Ads");
    s.Test().Advance(1);
    EXPECT_TRUE(log.Has("ShowFailure"));
    EXPECT_FALSE(LocalAds(s.Test()).IsShowing());
    // The one loaded heart was lost in the pit and the failed show gives none back, so the count
    // stays at 0.
    EXPECT_EQ(s.Bar().Count(), 0);
    EXPECT_TRUE(s.DialogShown());
    s.Placement().ShowAd(); // the coins offer's button is hidden with the dialog up
    s.Test().Advance(1);
    EXPECT_EQ(s.GetWallet().Coins(), 0);
    // One failure comes from the hearts request and one from the coins request.
    EXPECT_EQ(CountLines(log, "ShowFailure"), 2);
}

TEST(AdsPlacements, StartUpAndLoadFailuresAreLogged) {
    struct Case {
        const char* name;
        AdsFailures failures;
        std::vector<std::string> lines;
    };
    // A failed initialisation also makes the load fail, so that case expects both lines; when only
    // loads fail, the initialisation still reports success.
    for (const Case& c : {Case{"all well", {}, {"Loading id: " + kRewarded, "Заебись!"}},
                          Case{"initialisation fails", {.initialize = true}, {"Не заебись!", "FailedToLoad"}},
                          Case{"loads fail", {.load = true}, {"Заебись!", "FailedToLoad"}}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        RewardsScene s(c.failures);
        s.Load();
        for (const auto& line : c.lines) EXPECT_TRUE(log.Has(line)) << line;
        EXPECT_FALSE(s.Test().Object("/Advertising")->ActiveSelf()) << "the initializer puts its object away";
    }
}

TEST(AdsPlacements, AShowRightAfterItsOwnLoadRequestFailsAndIsOnlyLogged) {
    LogCapture log;
    RewardsScene s;
    s.Load();
    s.Press("/Hud/CoinsForAd");
    s.WatchToTheEnd();
    // The first advertisement deactivated the object and used up the loaded one, so ShowAd has to
    // request a new load.
    s.Placement().Owner().SetActive(true);
    s.Placement().ShowAd(); // loads first, then shows before the load is answered
    s.Test().Step();
    EXPECT_TRUE(log.Has("ShowFailure"));
    // These 50 coins are from the first advertisement; a paid failure would have made them 100.
    EXPECT_EQ(s.GetWallet().Coins(), 50);
}

TEST(AdsPlacements, WithoutAWalletOrHeardsTheRewardIsSkipped) {
    for (const char* show : {"ShowAd", "ShowAdHeards"}) {
        SCOPED_TRACE(show);
        TestScene ts;
        ts.LoadObjects(R"([{ "name": "Advertising", "components": [ { "type": "AdsInitializer", "gameID": "1234567" } ] },
                           { "name": "Rewarded", "components": [ { "type": "InterstitialAndroid" } ] }])");
        // Leaves time for the initialisation and the first load to be answered, so that the show
        // can succeed.
        ts.Advance(2);
        InterstitialAndroid& placement = ts.At<InterstitialAndroid>("/Rewarded");
        if (std::string(show) == "ShowAd") placement.ShowAd();
        else placement.ShowAdHeards();
        ts.Step();
        ASSERT_TRUE(LocalAds(ts).IsShowing());
        ts.Advance(LocalAds(ts).Options().rewardedSeconds + 0.1f);
        EXPECT_FALSE(LocalAds(ts).IsShowing());
        // A paid coins reward puts the object away, so finding it active after ShowAd means that
        // step was left out along with the payment.
        EXPECT_TRUE(placement.Owner().ActiveSelf());
    }
}

TEST(AdsPlacements, TheInterstitialShowsWithItsChanceOnTheSeededDraw) {
    struct Case {
        float chanse;
        int least, most;
    };
    constexpr int kRequests = 1000;
    // Chances 0 and 1 must be exact. For 0.3 about 300 of 1000 are expected, with a standard
    // deviation near 14.5, so 250 to 350 leaves more than three deviations on either side.
    for (const Case& c : {Case{0, 0, 0}, Case{1, kRequests, kRequests}, Case{0.3f, 250, 350}}) {
        SCOPED_TRACE(c.chanse);
        LogCapture log;
        // The fixed seed makes the draws, and so the count, the same in every run.
        TestScene ts{TestSceneOptions{.seed = 7}};
        ts.LoadObjects(R"([{ "name": "Interstitial", "components": [ { "type": "SkippedAndroid" } ] }])");
        SkippedAndroid& placement = ts.At<SkippedAndroid>("/Interstitial");
        placement.chanse = c.chanse;
        // No initializer is in the scene and no frame runs between the requests: what counts is
        // the logged attempt to show, not a card on screen.
        for (int i = 0; i < kRequests; ++i) placement.ShowAd();
        const int shown = CountLines(log, "Showing id: " + kInterstitial);
        EXPECT_GE(shown, c.least);
        EXPECT_LE(shown, c.most);
    }
}

TEST(AdsPlacements, APurchaseIsFollowedByTheCardWhenTheDrawSaysSoAndTheGameIsHeldWhileItIsUp) {
    for (float chanse : {0.0f, 1.0f}) {
        SCOPED_TRACE(chanse);
        MarketScene s;
        s.Prefs().SetInt("Coins", 500);
        s.Load("Market");
        s.Test().LoadObjects(R"([{ "name": "Advertising", "components": [ { "type": "AdsInitializer", "gameID": "1234567" } ] },
                                 { "name": "Interstitial", "components": [ { "type": "SkippedAndroid" } ] }])");
        s.At<SkippedAndroid>("/Interstitial").chanse = chanse;
        s.Test().Advance(2);

        // The player holds W from now on.
        InputScript held;
        InputFrame frame;
        frame.dt = 0.02f;
        frame.state.held.set(static_cast<size_t>(KeyCode::W));
        // 1000 frames of 0.02 s hold the key for 20 s of script, so that W is still down when the
        // card has gone.
        for (int i = 0; i < 1000; ++i) held.Append(frame);
        s.Test().GetEngine().GetModule<InputModule>()->PlayScript(held);

        s.ClickItem("Gold");
        s.Answer(true);
        s.Test().Step();
        Engine& engine = s.Test().GetEngine();
        ASSERT_EQ(LocalAds(s.Test()).IsShowing(), chanse == 1);
        // Taken with the card already up, so any game time that passes under it shows as a
        // difference.
        const double gameTime = engine.GetTime().GameTime();
        s.Test().Advance(1);
        if (chanse == 1) {
            EXPECT_EQ(engine.GetTime().GameTime(), gameTime);
            // The script still holds W; the game must not see it while the card is up.
            EXPECT_FALSE(engine.GetInput().GetKey(KeyCode::W));
            // One second of the card has already passed, so its full length from here surely ends
            // it.
            s.Test().Advance(LocalAds(s.Test()).Options().interstitialSeconds);
            EXPECT_FALSE(LocalAds(s.Test()).IsShowing());
            // One frame after the card has closed lets game time and input run again before they
            // are checked.
            s.Test().Step();
        }
        EXPECT_GT(engine.GetTime().GameTime(), gameTime);
        EXPECT_TRUE(engine.GetInput().GetKey(KeyCode::W));
        // The item costs 50 of the 500 coins, with or without a card after it.
        EXPECT_EQ(s.Coins(), 450);
    }
}

TEST(AdsPlacements, TheAnimatorRocksTenDegreesEitherWayOverOneLoop) {
    TestScene ts;
    ts.LoadObjects(R"([{ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
                         { "name": "Offer", "components": [ { "type": "Image" }, { "type": "AdsAnimator" } ] } ] }])");
    SceneObject& offer = *ts.Object("/Canvas/Offer");
    const float d = offer.GetComponent<AdsAnimator>()->duration;
    // Brings the angle into -180 to 180, so a tilt reported as 350 reads as -10.
    const auto tilt = [&offer] {
        const float z = EulerDegrees(offer.LocalRotation()).z;
        return z > 180 ? z - 360 : z;
    };
    // The loop as a whole is eased in-out quadratic over both swings; each swing keeps the
    // default ease (out-quadratic): a quarter into the loop is an eighth of its eased
    // progress, a quarter of the first swing, 0.4375 of its way from +10 to -10.
    struct Case {
        const char* name;
        float at;
        float degrees;
    };
    float now = 0;
    // One swing lasts d and a loop 2d. At d/2 the loop is at 0.25, eased to 2 * 0.25² = 0.125,
    // which is 0.25 of the first swing; 1 - 0.75² = 0.4375 gives 10 - 8.75 = 1.25 degrees. The
    // last case shows that the loop repeats.
    for (const Case& c : {Case{"start", 0, 10}, Case{"a quarter in", d / 2, 10 - 20 * 0.4375f}, Case{"half way", d, -10},
                          Case{"the loop's end", 2 * d, 10}, Case{"half way through the next", 3 * d, -10}}) {
        SCOPED_TRACE(c.name);
        // The case times count from the start, so each case advances only by what is still missing
        // and the cases must stay in rising order.
        ts.Advance(c.at - now, 0.01f);
        now = c.at;
        EXPECT_NEAR(tilt(), c.degrees, 0.5f);
    }
}

} // namespace
} // namespace rk::test
