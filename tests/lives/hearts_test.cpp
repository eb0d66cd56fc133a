/*
 * Drops a ball into dead zones of the hearts scene and checks the count, its saved value, the bar,
 * the flash overlay and the refill dialog. Values put into the store before Load decide how a case
 * starts; MoveBall shows the moment of a death, while Die also waits until the flash is over. Bar
 * and store are compared side by side, since the count has to survive a restart.
 */
#include "lives/LivesScene.h"

#include "support/TempDir.h"

#include <glm/glm.hpp>

namespace rk::test {
namespace {

TEST(Heards, ADeathTakesOneHeartFlashesTheOverlayAndShowsTheBarForOneAndAHalfSeconds) {
    LivesScene s;
    s.Load();
    EXPECT_FALSE(s.BarShown());
    EXPECT_EQ(s.Prefs().GetInt("Heards"), 5);

    s.MoveBall(LivesScene::kInPit);
    EXPECT_EQ(s.Bar().Count(), 4);
    EXPECT_EQ(s.Prefs().GetInt("Heards"), 4); // saved at once, not only when the bar hides
    EXPECT_TRUE(s.BarShown());
    EXPECT_EQ(s.FilledSlots(), 4);
    s.Test().Advance(0.5f);
    EXPECT_NEAR(s.Overlay().color.a, 0.5f, 0.03f);
    s.Test().Advance(0.85f); // 1.39 s after the fall
    EXPECT_TRUE(s.BarShown());
    EXPECT_LT(s.Overlay().color.a, 0.01f);
    // Brings the time since the fall to about 1.54 s, just past the one and a half seconds.
    s.Test().Advance(0.15f);
    EXPECT_FALSE(s.BarShown());
    EXPECT_EQ(s.Prefs().GetInt("Heards"), 4);
}

TEST(Heards, EveryDeadZoneThatSendsTheBallBackCostsAHeart) {
    LivesScene s;
    s.Load();
    s.Die(LivesScene::kInPit);
    s.Die(LivesScene::kInLowerPit);
    EXPECT_EQ(s.Bar().Count(), 3);
}

TEST(Heards, TheFifthDeathStopsTheBallTakesControlAndOpensTheRefillDialog) {
    LivesScene s;
    s.Load();
    // Four deaths leave one heart, the last state in which the dialog must stay closed.
    for (int i = 0; i < 4; ++i) s.Die();
    EXPECT_FALSE(s.DialogShown());
    EXPECT_TRUE(s.Control().Enabled());

    s.MoveBall(LivesScene::kInPit);
    EXPECT_EQ(s.Bar().Count(), 0);
    EXPECT_TRUE(s.DialogShown());
    EXPECT_FALSE(s.Object("/Hud").ActiveSelf());
    EXPECT_FALSE(s.Control().Enabled());
    EXPECT_EQ(s.FilledSlots(), 0);
    s.Test().Advance(1.6f);
    EXPECT_FALSE(s.BarShown());
    EXPECT_TRUE(s.DialogShown());
    EXPECT_NEAR(glm::length(s.BallBody().Velocity()), 0.0f, 1e-4f);
    // The last death also sends the ball back to its start, where it stays at rest.
    EXPECT_NEAR(glm::length(s.BallBody().Position() - LivesScene::kStart), 0.0f, 1e-3f);
}

TEST(Heards, ACoinRefillPaysForAFullStockOrOnlyClosesTheDialog) {
    struct Case {
        const char* name;
        int coins, coinsAfter, heartsAfter;
    };
    // The price is 25 and having exactly that is enough: 30 leaves 5, 25 leaves 0, and 24 buys
    // nothing.
    for (const Case& c : {Case{"enough", 30, 5, 5}, Case{"one coin short", 24, 24, 0}, Case{"exactly the price", 25, 0, 5}}) {
        SCOPED_TRACE(c.name);
        LivesScene s;
        s.Prefs().SetInt("Coins", c.coins);
        // With one heart saved, a single death opens the dialog.
        s.Prefs().SetInt("Heards", 1);
        s.Load();
        s.Die();
        ASSERT_TRUE(s.DialogShown());
        s.CoinsButton().Press();
        s.Test().Step();
        EXPECT_FALSE(s.DialogShown());
        EXPECT_TRUE(s.Control().Enabled());
        EXPECT_TRUE(s.Object("/Hud").ActiveSelf());
        EXPECT_EQ(s.BarShown(), c.heartsAfter == 0); // without a refill the empty bar stays in view
        EXPECT_EQ(s.GetWallet().Coins(), c.coinsAfter);
        EXPECT_EQ(s.Prefs().GetInt("Coins"), c.coinsAfter);
        EXPECT_EQ(s.Bar().Count(), c.heartsAfter);
        EXPECT_EQ(s.Prefs().GetInt("Heards"), c.heartsAfter);
    }
}

TEST(Heards, ADeathAfterTheKeyChangesNothing) {
    LivesScene s;
    s.Load();
    s.MoveBall(LivesScene::kAtKey);
    s.MoveBall(LivesScene::kInPit);
    EXPECT_EQ(s.Bar().Count(), 5);
    EXPECT_FALSE(s.BarShown());
    // Half a second after a counted death the overlay would be about half opaque, so an alpha of
    // exactly 0 means no flash began.
    s.Test().Advance(0.5f);
    EXPECT_EQ(s.Overlay().color.a, 0.0f);
    EXPECT_EQ(s.Prefs().GetInt("Heards"), 5);
}

TEST(Heards, TheCountSurvivesARestartOfTheGame) {
    // Declared outside the inner block so that the directory outlives the first engine and the
    // second one opens the same store.
    TempDir data;
    {
        LivesScene s(data.Path().string());
        s.Load();
        s.Die();
        s.MoveBall(LivesScene::kInPit); // the second death's flash is cut short by the "restart"
    }
    LivesScene s(data.Path().string());
    s.Load();
    EXPECT_EQ(s.Bar().Count(), 3);
    EXPECT_EQ(s.FilledSlots(), 3);
}

TEST(Heards, ASavedCountIsReadWithinTheStock) {
    struct Case {
        const char* name;
        int saved;
        bool present;
        int loaded;
        bool dialogAfterOneDeath;
    };
    // A missing key means a full stock, while a saved 0 stays 0. Other values are brought into 0
    // to 5: -3 loads as 0 and 9 as 5.
    for (const Case& c : {Case{"nothing saved", 0, false, 5, false}, Case{"none left", 0, true, 0, true},
                          Case{"a debt of hearts", -3, true, 0, true}, Case{"more than a stock", 9, true, 5, false}}) {
        SCOPED_TRACE(c.name);
        LivesScene s;
        if (c.present) s.Prefs().SetInt("Heards", c.saved);
        s.Load();
        EXPECT_EQ(s.Bar().Count(), c.loaded);
        s.Die();
        // A death with no hearts left opens the dialog too, and the count does not go below zero.
        EXPECT_EQ(s.DialogShown(), c.dialogAfterOneDeath);
        EXPECT_GE(s.Bar().Count(), 0);
    }
}

} // namespace
} // namespace rk::test
