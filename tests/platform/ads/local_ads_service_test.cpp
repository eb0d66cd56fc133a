/*
 * Drives the local advertising service through a test scene and compares the lines an AnswerLog
 * collected, in order, with the expected ones. The usual path is Initialize, Load, Show, with
 * frames run in between, because answers are delivered by frames and not by the calls themselves.
 * While a card is up, the tests also look at what it does to game time, the master volume and the
 * scene. The last tests cover the game identifier and the deployment settings.
 */
#include "AdsTestKit.h"

#include "platform/ads/AdsSettings.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Time.h"
#include "platform/data/ContentError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace rk::test {
namespace {

using Lines = std::vector<std::string>;
// Held as std::string because the expected lines are built by concatenation and the service takes
// strings.
const std::string kRewarded(kRewardedPlacement);
const std::string kInterstitial(kInterstitialPlacement);

TEST(LocalAds, IsTheEngineServiceAndAnswersAfterItsDelaysInOrder) {
    TestScene ts;
    // Comparing the addresses shows that the engine hands out the module's own service, so the
    // rest of the test can work through the AdsService interface alone.
    ASSERT_EQ(ts.GetEngine().Ads(), &LocalAds(ts));
    AnswerLog log;
    AdsService& ads = *ts.GetEngine().Ads();
    ads.Initialize("1234567", false, &log);
    ads.Load(kRewarded, &log);
    EXPECT_TRUE(log.lines.empty()) << "answers never come from inside the call";
    // The steps bracket the delays: nothing has been answered at 0.4 s, only the initialisation at
    // 0.6 s, and the load has followed by 1.6 s.
    ts.Advance(0.4f);
    EXPECT_TRUE(log.lines.empty());
    ts.Advance(0.2f);
    EXPECT_EQ(log.lines, Lines{"initialized"});
    ts.Advance(1.0f);
    EXPECT_EQ(log.lines, (Lines{"initialized", "loaded " + kRewarded}));
    EXPECT_TRUE(ads.IsInitialized());
}

TEST(LocalAds, ARewardedShowCoversTheGameHoldsItAndCompletesAtTheEndOfItsCountdown) {
    TestScene ts;
    AnswerLog log;
    InitializeAndLoad(ts, log, kRewarded);
    LocalAdsService& ads = LocalAds(ts);
    Mixer& mixer = ts.GetEngine().GetMixer();
    // Read before the show, to measure the ducking against it and later to check that exactly this
    // level comes back.
    const float volume = mixer.Master().VolumeDecibels();

    ads.Show(kRewarded, &log);
    ts.Step();
    ASSERT_TRUE(ads.IsShowing());
    EXPECT_TRUE(log.Heard("start " + kRewarded));
    // Used only while the card is up. Once the countdown has ended, the checks go through the
    // service, the log and the scene instead.
    const AdsCard& card = *ads.Card();
    EXPECT_EQ(card.Countdown()->text, std::to_string(static_cast<int>(ads.Options().rewardedSeconds)));
    EXPECT_LT(mixer.Master().VolumeDecibels(), volume - 10) << "the game's sound is ducked";
    EXPECT_GE(card.Root()->GetComponent<ui::Canvas>()->sortOrder, AdsCard::kSortOrder);

    // Game time stands still while the card is up, whatever the time scale says.
    const double gameTime = ts.GetEngine().GetTime().GameTime();
    ts.Advance(3);
    EXPECT_EQ(ts.GetEngine().GetTime().GameTime(), gameTime);
    // The scale still reads 1, so the hold on game time is separate from it and the game's own
    // setting is left alone.
    EXPECT_EQ(ts.GetEngine().GetTime().TimeScale(), 1);
    EXPECT_EQ(card.Countdown()->text, std::to_string(static_cast<int>(ads.Options().rewardedSeconds) - 3));
    EXPECT_FALSE(card.CanSkip()) << "a rewarded advertisement cannot be skipped";

    // The single step and the 3 s above already count towards the show, so this advance carries it
    // just past its end.
    ts.Advance(ads.Options().rewardedSeconds - 3);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(log.lines.back(), "completed " + kRewarded);
    EXPECT_EQ(mixer.Master().VolumeDecibels(), volume);
    // Game time can only grow in frames run after the show has ended, so some are needed before
    // the comparison.
    ts.Step(2);
    EXPECT_GT(ts.GetEngine().GetTime().GameTime(), gameTime);
    EXPECT_EQ(ts.GetScene().FindObject("/AdvertisementCard"), nullptr);
}

TEST(LocalAds, AnInterstitialOffersItsSkipOnceTheCountdownAllowsAndReportsTheSkip) {
    TestScene ts;
    AnswerLog log;
    InitializeAndLoad(ts, log, kInterstitial);
    LocalAdsService& ads = LocalAds(ts);
    ads.Show(kInterstitial, &log);
    ts.Step();
    const AdsCard& card = *ads.Card();
    EXPECT_FALSE(card.CanSkip());
    card.Skip()->Press(); // hidden: not pressable
    ts.Step();
    EXPECT_TRUE(ads.IsShowing());
    ts.Advance(ads.Options().interstitialSkipAfter);
    ASSERT_TRUE(card.CanSkip());

    ui::UiSystem& ui = *ui::UiSystem::Of(ts.GetScene());
    // Layout has to be current before the backdrop's rectangle is read, since the click is aimed
    // at a screen position. The click is reported but does not close the card, which is why Skip
    // can still be pressed afterwards.
    ui.UpdateLayout();
    ui.Click(card.Backdrop()->Owner().GetComponent<ui::RectTransform>()->ScreenRect().Center());
    ts.Step();
    EXPECT_TRUE(log.Heard("click " + kInterstitial));
    card.Skip()->Press();
    ts.Step();
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(
        log.lines,
        (Lines{"initialized", "loaded " + kInterstitial, "start " + kInterstitial, "click " + kInterstitial, "skipped " + kInterstitial}));
}

TEST(LocalAds, AShowRunsOnRealTimeWhileTheGameIsPaused) {
    TestScene ts;
    AnswerLog log;
    // Stopped before the service is initialised, so that the initialisation and load delays have
    // to pass on real time as well, not just the show.
    ts.GetEngine().GetTime().SetTimeScale(0);
    InitializeAndLoad(ts, log, kInterstitial);
    LocalAds(ts).Show(kInterstitial, &log);
    // Nobody presses Skip, so the interstitial runs its full length and ends as completed rather
    // than skipped.
    ts.Advance(LocalAds(ts).Options().interstitialSeconds + 0.1f);
    EXPECT_EQ(log.lines.back(), "completed " + kInterstitial);
}

TEST(LocalAds, FailuresAreAnsweredAndNothingIsShown) {
    struct Case {
        const char* name;
        AdsFailures failures;
        bool waitForLoad;
        std::string placement;
        Lines expected;
    };
    // The expected lines also fix the order. In the first case Show is refused ahead of the
    // initialisation answer, because a refusal does not wait for the delays, and the pending load
    // still succeeds. In the second, a failed initialisation makes the load fail too, and then the
    // show.
    for (const Case& c : {
             Case{"show before the load is answered",
                  {},
                  false,
                  kRewarded,
                  {"show failure " + kRewarded, "initialized", "loaded " + kRewarded}},
             Case{"initialisation set to fail",
                  {.initialize = true},
                  true,
                  kRewarded,
                  {"initialization failed", "failed to load " + kRewarded, "show failure " + kRewarded}},
             Case{"loads set to fail",
                  {.load = true},
                  true,
                  kRewarded,
                  {"initialized", "failed to load " + kRewarded, "show failure " + kRewarded}},
             Case{"shows set to fail",
                  {.show = true},
                  true,
                  kInterstitial,
                  {"initialized", "loaded " + kInterstitial, "show failure " + kInterstitial}},
             Case{"a placement the game does not have",
                  {},
                  true,
                  "Banner_Android",
                  {"initialized", "failed to load Banner_Android", "show failure Banner_Android"}},
         }) {
        SCOPED_TRACE(c.name);
        TestScene ts;
        AnswerLog log;
        LocalAdsService& ads = LocalAds(ts);
        ads.SetFailures(c.failures);
        ads.Initialize("1234567", false, &log);
        ads.Load(c.placement, &log);
        // Two seconds cover both delays, which the first test shows to be over within 1.6 s.
        if (c.waitForLoad) ts.Advance(2);
        ads.Show(c.placement, &log);
        ts.Advance(2);
        EXPECT_FALSE(ads.IsShowing());
        EXPECT_EQ(log.lines, c.expected);
    }
}

TEST(LocalAds, ASecondShowWhileACardIsUpFailsAndAShownAdvertisementMustBeLoadedAgain) {
    TestScene ts;
    AnswerLog log, second;
    InitializeAndLoad(ts, log, kRewarded);
    LocalAdsService& ads = LocalAds(ts);
    // Loaded in advance so that the refusal below can only come from the card already being up,
    // not from a missing load.
    ads.Load(kInterstitial, &log);
    ts.Advance(1.1f);
    ads.Show(kRewarded, &log);
    // No frame runs between the two calls, so the first show must block the second at once, before
    // its start has been reported.
    ads.Show(kInterstitial, &second);
    ts.Advance(ads.Options().rewardedSeconds + 0.1f);
    EXPECT_EQ(second.lines, Lines{"show failure " + kInterstitial});
    // The card is down by now, so this refusal comes from the earlier show having used up the
    // load.
    ads.Show(kRewarded, &second);
    ts.Step();
    EXPECT_EQ(second.lines.back(), "show failure " + kRewarded);
}

TEST(LocalAds, AListenerGoneBeforeItsAnswerIsNotCalled) {
    TestScene ts;
    auto log = std::make_unique<AnswerLog>();
    LocalAdsService& ads = LocalAds(ts);
    ads.Initialize("1234567", false, log.get());
    ads.Load(kRewarded, log.get());
    log.reset();
    ts.Advance(2); // would crash (or be caught by the sanitizers) if the answers reached it
    // The load finished although nobody was left to hear of it: losing the listener drops the
    // answer, not the work.
    EXPECT_TRUE(ads.IsReady(kRewarded));
}

TEST(LocalAds, AGameIdentifierIsSevenDigits) {
    struct Case {
        const char* id;
        bool good;
    };
    for (const Case& c : {Case{"1234567", true}, Case{"0000000", true}, Case{"local-0000000", false}, Case{"123456", false},
                          Case{"12345678", false}, Case{"12345a7", false}, Case{"", false}}) {
        SCOPED_TRACE(c.id);
        // CheckGameId returns a value when it objects, so an empty result means accepted.
        // Initialize must then reach the same verdict: "0000000" passes, while "12345a7" has the
        // right length but a letter in it.
        EXPECT_EQ(!CheckGameId(c.id).has_value(), c.good);
        TestScene ts;
        AnswerLog log;
        LocalAds(ts).Initialize(c.id, false, &log);
        ts.Advance(1);
        EXPECT_EQ(log.lines, Lines{c.good ? "initialized" : "initialization failed"});
    }
}

TEST(LocalAds, BadDeploymentSettingsAreRefusedNamingTheSetting) {
    struct Case {
        const char* folder;
        const char* fragment;
    };
    for (const Case& c : {Case{"bad_game_id", "settings.json: ads.gameId: \"local-0000000\" is not a game identifier"},
                          Case{"bad_test_mode", "settings.json: ads.testMode: expected true or false, got \"yes\""}}) {
        SCOPED_TRACE(c.folder);
        try {
            // The settings are read while the scene is being constructed, so the construction
            // itself has to sit inside the try block.
            TestScene ts{TestSceneOptions{.assetsDir = std::string(RK_SOURCE_DIR) + "/tests/fixtures/ads/" + c.folder}};
            ADD_FAILURE() << "the settings were taken";
        } catch (const ContentError& e) {
            // Only a fragment is searched for, because the full message may carry a folder path
            // that differs between machines.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    TestScene shipped{TestSceneOptions{.assetsDir = ShippedContentDir()}};
    EXPECT_EQ(shipped.GetEngine().GetModule<AdsModule>()->Settings().gameId.size(), 7u);
}

} // namespace
} // namespace rk::test
