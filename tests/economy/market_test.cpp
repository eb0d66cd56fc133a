/*
 * Plays through the market by clicking items and answering dialogs, then checks coins, locks,
 * saved keys and the display ball. Coins and earlier purchases are put into the preferences before
 * the market loads, so the scene starts from them. A click on a locked item opens a question, and
 * one on a bought item applies it.
 */
#include "economy/MarketScene.h"

#include "platform/physics/Body.h"
#include "platform/render/MeshRenderer.h"
#include "support/TempDir.h"

namespace rk::test {
namespace {

TEST(Market, APurchaseWithExactlyThePriceLeavesNothingAndUnlocksForGood) {
    TempDir data;
    {
        // This first market is gone at the end of the block, so the second one below can learn of
        // the purchase only from the data directory.
        MarketScene s(data.Path().string());
        // Exactly the price: 50 - 50 = 0 must still count as enough.
        s.Prefs().SetInt("Coins", 50);
        s.Load("Market");
        ASSERT_TRUE(s.Locked("Gold"));
        s.ClickItem("Gold");
        EXPECT_EQ(s.Dialog().massageText->text, "Do you want to buy Gold color for 50 coins?");
        s.Answer(true);
        EXPECT_TRUE(s.Dialogs().empty());
        EXPECT_EQ(s.Coins(), 0);
        EXPECT_FALSE(s.Locked("Gold"));
        // Unlocking does not put it on: the display ball keeps its look until the next click.
        EXPECT_EQ(s.At<MeshRenderer>("/DisplayBall").GetMaterial().Name(), "Plain (Instance)");
    }
    MarketScene s(data.Path().string());
    s.Load("Market");
    EXPECT_EQ(s.Prefs().GetInt("MarketBallMaterialGold"), 1);
    EXPECT_EQ(s.Prefs().GetInt("Coins"), 0);
    EXPECT_FALSE(s.Locked("Gold"));
    s.ClickItem("Gold");
    EXPECT_TRUE(s.Dialogs().empty());
    EXPECT_EQ(s.At<MeshRenderer>("/DisplayBall").GetMaterial().Name(), "Gold (Instance)");
}

TEST(Market, TooFewCoinsAsksThenSaysInsufficientFundsAndSpendsNothing) {
    MarketScene s;
    s.Prefs().SetInt("Coins", 99);
    s.Load("Market");
    s.ClickItem("Red"); // a trail colour asks the particles question, word for word
    EXPECT_EQ(s.Dialog().massageText->text, "Do you want to buy Red particles for 100 coins?");
    s.Answer(true);
    // The helper throws unless exactly one dialog is open, so this also proves that the question
    // closed before the refusal appeared.
    MassagePanel& funds = s.Dialog();
    EXPECT_EQ(funds.massageText->text, "Insufficient funds");
    EXPECT_EQ(funds.accept->Owner().GetComponentInChildren<ui::Text>()->text, "Ok");
    EXPECT_EQ(funds.cancel->Owner().GetComponentInChildren<ui::Text>()->text, "Ok");
    s.Answer(false);
    EXPECT_TRUE(s.Dialogs().empty());
    // One coin short of 100 leaves the wallet, the saved key and the lock as they were.
    EXPECT_EQ(s.Coins(), 99);
    EXPECT_FALSE(s.Prefs().HasKey("MarketTrailColorRed"));
    EXPECT_TRUE(s.Locked("Red"));
}

TEST(Market, ColoursHopTheDisplayBallAtMostOnceInTwoSecondsAndMaterialsNever) {
    MarketScene s;
    for (const char* key : {"MarketParticlesColorBlue", "MarketTrailColorRed", "MarketBallMaterialGold"}) s.Prefs().SetInt(key, 1);
    s.Load("Market");
    Body& ball = s.At<Body>("/DisplayBall");
    // The vertical speed adds up the pushes: it stays at its value between them, so a second push
    // shows as twice the first.
    auto rising = [&] { return ball.Velocity().y; };

    s.ClickItem("Gold");
    EXPECT_NEAR(rising(), 0.0f, 1e-4f);
    s.ClickItem("Blue");
    const float hop = rising();
    EXPECT_GT(hop, 1.0f);
    s.Test().Advance(1.0f);
    s.ClickItem("Red");
    EXPECT_NEAR(rising(), hop, 1e-3f); // no second push within 2 s
    s.Test().Advance(1.1f);
    // About 2.1 seconds after the hop but only 1.1 after the click that gave none, so a click
    // without a push does not restart the wait.
    s.ClickItem("Red");
    EXPECT_NEAR(rising(), 2 * hop, 1e-2f);
}

TEST(Market, TwoItemsOfOneKindAndNameShareOnePurchase) {
    MarketScene s;
    s.Prefs().SetInt("Coins", 100);
    s.Load("Market");
    s.ClickItem("Red");
    s.Answer(true);
    // Another button under a different path; the purchase is stored by kind and name, so both
    // buttons read the same key.
    s.ClickItem("Also/Red");
    EXPECT_TRUE(s.Dialogs().empty()); // bought already: the click applies the colour
    EXPECT_EQ(s.Coins(), 0);
    // Loading again makes the locks start from the saved purchase, which must open both Red items
    // and leave Blue shut.
    s.Load("Market");
    EXPECT_FALSE(s.Locked("Red"));
    EXPECT_FALSE(s.Locked("Also/Red"));
    EXPECT_TRUE(s.Locked("Blue"));
}

TEST(Market, AnItemAuthoredAsBoughtNeedsNoPurchaseAndSavesNone) {
    MarketScene s;
    s.Load("Market");
    EXPECT_FALSE(s.Locked("Free"));
    s.ClickItem("Free");
    EXPECT_TRUE(s.Dialogs().empty());
    EXPECT_FALSE(s.Prefs().HasKey("MarketTrailColorFree"));
}

TEST(Market, ChoosingABoughtAbilityReplacesTheStoredOne) {
    MarketScene s;
    s.Prefs().SetInt("MarketAbilitySpeed", 1);
    s.Prefs().SetInt("MarketAbilitySlow", 1);
    s.Load("Market");
    // Both abilities write the same key, so the later click wins: 3 becomes 1.
    s.ClickItem("Speed");
    EXPECT_EQ(s.Prefs().GetInt("AbilityId"), 3);
    s.ClickItem("Slow");
    EXPECT_EQ(s.Prefs().GetInt("AbilityId"), 1);
}

TEST(TraningMarketCanvas, TheTutorialShowsOnTheFirstVisitOnly) {
    MarketScene s({}, false);
    s.Load("Market");
    EXPECT_TRUE(s.Object("/Training").ActiveSelf());
    EXPECT_FALSE(s.Object("/MarketCanvas").ActiveSelf());
    EXPECT_FALSE(s.Object("/LoadCanvas").ActiveSelf());
    // The visit is recorded by the first load itself, which is why the second load goes straight
    // to the market.
    EXPECT_TRUE(s.Prefs().HasKey("MarketTraning"));
    s.Load("Market");
    EXPECT_FALSE(s.Object("/Training").ActiveSelf());
    EXPECT_TRUE(s.Object("/MarketCanvas").ActiveSelf());
    EXPECT_TRUE(s.Object("/LoadCanvas").ActiveSelf());
}

} // namespace
} // namespace rk::test
