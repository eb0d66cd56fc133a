/*
 * Picks up coins in a small physics scene and checks what follows: the balance, its saved copy and
 * the two labels that show it. The scene is loaded from data, so a pickup travels the whole way,
 * from the ball's overlap through the trigger relay and the coin to the wallet, and on to the
 * store and the view. Other tests call the coin or the wallet directly, to reach cases a single
 * collision would not.
 */
#include "platform/physics/PhysicsTestScene.h"

#include "economy/Coin.h"
#include "economy/Wallet.h"
#include "economy/WalletView.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <climits>

namespace rk::test {
namespace {

/// A level piece with a wallet and its view, a coin with its trigger relay, and a ball.
struct CoinScene {
    PhysicsScene physics;
    explicit CoinScene(
        const char* viewFields = R"("coinsStaticText": "/UI/Static:Text", "coinsFadeText": "/UI/Flash:Text", "duration": 0.5)") {
        // The balance is in the store before the scene loads, so the wallet starts from 12.
        physics.Test().GetEngine().Prefs().SetInt("Coins", 12);
        physics.Load(std::string(R"([
          { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
              { "name": "Static", "components": [ { "type": "Text" } ] },
              { "name": "Flash", "components": [ { "type": "Text", "color": [1, 1, 1, 0] } ] } ] },
          { "name": "Wallet", "components": [ { "type": "Wallet" }, { "type": "WalletView", )") +
                     viewFields + R"( } ] },
          { "name": "Coin", "position": [0, 0.5, 5], "children": [
              { "name": "Pickup", "components": [ { "type": "SphereCollider", "radius": 0.5 }, { "type": "Coin", "parrent": "/Coin" },
                  { "type": "ColliderController", "checkIsPlayer": true,
                    "_OnVolumeEnter": [ { "target": "/Coin/Pickup:Coin", "call": "OnPlayerEnter" } ] } ] },
              { "name": "Model", "components": [ { "type": "CionAnimator" } ] } ] }
        ])");
        SceneObject& ball = physics.Ball({0, 0.5f, 0});
        ball.SetTag("Player");
        ball.GetComponent<Body>()->SetUseGravity(false);
        physics.Step();
    }
    Wallet& GetWallet() { return *physics.GetScene().Find<Wallet>(); }
    ui::Text& Label(const char* name) { return *physics.GetScene().FindObject(std::string("/UI/") + name)->GetComponent<ui::Text>(); }
    // Puts the ball on the coin's own position instead of rolling it there; within the two steps
    // that follow, the overlap is noticed, the coin pays and its object leaves the scene.
    void RunIntoCoin() {
        physics.GetScene().FindObject("/Ball")->GetComponent<Body>()->SetPosition({0, 0.5f, 5});
        physics.Step(2);
    }
};

TEST(Wallet, TakingACoinSavesShowsAndFlashesTheNewBalance) {
    CoinScene s;
    EXPECT_EQ(s.GetWallet().Coins(), 12);
    EXPECT_EQ(s.Label("Static").text, "Coins: 12");
    s.RunIntoCoin();
    EXPECT_EQ(s.GetWallet().Coins(), 13);
    EXPECT_EQ(s.physics.Test().GetEngine().Prefs().GetInt("Coins"), 13);
    EXPECT_EQ(s.Label("Static").text, "Coins: 13");
    EXPECT_EQ(s.Label("Flash").text, "Coins: 13");
    EXPECT_EQ(s.physics.GetScene().FindObject("/Coin"), nullptr);
    s.physics.Advance(0.4f);
    EXPECT_GT(s.Label("Flash").color.a, 0.5f); // fading in, then held
    s.physics.Advance(1.0f);
    EXPECT_LT(s.Label("Flash").color.a, 0.01f); // faded out again
}

TEST(Wallet, ViewsWithoutLabelsAndDecreases) {
    struct Case {
        const char* name;
        const char* viewFields;
        std::string staticText, flashText;
    };
    // Both views lack a label, yet the wallet must still announce and save 12 - 3 = 9. The second
    // sets only a duration, so even the steady label stays empty.
    for (const Case& c : {Case{"no fading label", R"("coinsStaticText": "/UI/Static:Text")", "Coins: 9", ""},
                          Case{"no label at all", R"("duration": 1)", "", ""}}) {
        SCOPED_TRACE(c.name);
        CoinScene s(c.viewFields);
        int heard = 0;
        Subscription listening = s.GetWallet().OnCoinsIncreased.Subscribe([&](int coins) { heard = coins; });
        s.GetWallet().DecreaseCoins(3);
        EXPECT_EQ(heard, 9); // decreases are announced too, with the lowered balance
        EXPECT_EQ(s.Label("Static").text, c.staticText);
        EXPECT_EQ(s.Label("Flash").text, c.flashText);
        EXPECT_EQ(s.physics.Test().GetEngine().Prefs().GetInt("Coins"), 9);
    }
}

TEST(Wallet, InfiniteCoinsSaveTheChangedMaximumAndDoNotWrap) {
    PhysicsScene physics;
    physics.Load(R"([ { "name": "Wallet", "components": [ { "type": "Wallet", "infinityCoins": true } ] } ])");
    Wallet& wallet = *physics.GetScene().Find<Wallet>();
    EXPECT_EQ(wallet.Coins(), INT_MAX);
    // One more than INT_MAX would overflow a signed int, so the balance has to stay at the top.
    wallet.IncreaseCoins(1);
    EXPECT_EQ(wallet.Coins(), INT_MAX);
    wallet.DecreaseCoins(5);
    EXPECT_EQ(physics.Test().GetEngine().Prefs().GetInt("Coins"), INT_MAX - 5);
    // The store outlives the scene, so a wallet without infinityCoins picks up the lowered
    // maximum.
    physics.Test().GetEngine().NewEmptyScene("Next");
    physics.Load(R"([ { "name": "Wallet", "components": [ { "type": "Wallet" } ] } ])");
    EXPECT_EQ(physics.GetScene().Find<Wallet>()->Coins(), INT_MAX - 5);
}

TEST(Coin, PaysOnceEvenWhenNotifiedTwiceBeforeItGoes) {
    CoinScene s;
    Coin& coin = *s.physics.GetScene().FindObject("/Coin/Pickup")->GetComponent<Coin>();
    EXPECT_TRUE(coin.GetComponent<Collider>()->IsTrigger());
    // No step runs between the calls, so the coin's object is still there for the second one,
    // which must add nothing: 12 + 1 = 13, not 14.
    coin.OnPlayerEnter();
    coin.OnPlayerEnter();
    EXPECT_EQ(s.GetWallet().Coins(), 13);
}

TEST(Coin, SpinsAboutItsOwnVerticalAxis) {
    CoinScene s;
    SceneObject& model = *s.physics.GetScene().FindObject("/Coin/Model");
    const Quat before = model.LocalRotation();
    s.physics.Advance(1.0f);
    // The inverse of the earlier rotation times the present one leaves just the turn made in that
    // second.
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * model.LocalRotation()));
    EXPECT_NEAR(turned, 175, 0.5f);
    // The angle alone says nothing of the axis; an up vector that still points up does.
    EXPECT_NEAR(model.Up().y, 1, 1e-5f);
}

} // namespace
} // namespace rk::test
