/*
 * Runs the market's purchases and passes bought looks on to the display ball. CreatePayPanel
 * copies the dialog template, decides at once whether the wallet can pay, and wires the matching
 * operation to the confirming button. The buyer's callback does the unlocking, so this code knows
 * nothing of what is sold. Dialogs are held by Ref and looked up again when a button is clicked.
 */
#include "economy/Market.h"

#include "economy/BallView.h"
#include "economy/MassagePanel.h"
#include "economy/Wallet.h"
#include "lives/SkippedAndroid.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/tween/TweenManager.h"

namespace rk {

namespace {
// Seconds after a hop during which the display ball does not hop again.
constexpr float kHopCooldown = 2;
} // namespace

void Market::Describe(TypeBuilder<Market>& t) {
    t.Field("ball", &Market::ball).Field("massagePanel", &Market::massagePanel).Field("upForce", &Market::upForce);
}

void Market::OnCreate() {
    if (Wallet* wallet = GetScene().Find<Wallet>()) wallet_ = Ref<Wallet>(wallet);
}

void Market::SetBallMaterial(const Material& material) {
    if (BallView* view = ball.Get()) view->SetBallMaterial(material);
}

void Market::SetParticlesColor(Rgba color) {
    TryAddForce();
    if (BallView* view = ball.Get()) view->SetParticlesColor(color, true);
}

void Market::SetTrail(Rgba color) {
    TryAddForce();
    if (BallView* view = ball.Get()) view->SetTrail(color);
}

// Colours picked during the cooldown are still applied; just the hop is skipped. The cooldown
// starts even when there is no ball or body to push.
void Market::TryAddForce() {
    if (forceAdded_) return;
    if (BallView* view = ball.Get())
        if (Body* body = view->GetComponent<Body>()) body->AddForce({0, upForce, 0});
    forceAdded_ = true;
    GetServices().Tweens().NewSequence().AppendInterval(kHopCooldown).AppendCallback([this] { forceAdded_ = false; }).SetTarget(*this);
}

// Gives nullptr without a template or when the copy's root has no MassagePanel, so callers must
// test the result.
MassagePanel* Market::OpenDialog() {
    if (!massagePanel) return nullptr;
    SceneObject& dialog = GetScene().Instantiate(*massagePanel, {0, 0, 0}, IdentityQuat());
    return dialog.GetComponent<MassagePanel>();
}

void Market::CreatePayPanel(const std::string& massage, int price, std::function<void()> onBought) {
    MassagePanel* panel = OpenDialog();
    if (!panel) return;
    const Ref<SceneObject> dialog(&panel->Owner());
    auto close = [dialog] {
        if (SceneObject* d = dialog.Get()) d->GetScene()->Destroy(*d);
    };
    Wallet* wallet = wallet_.Get();
    // Exactly the price is enough: 100 coins buy an item at 100, 99 do not. A missing wallet
    // counts as too few.
    const bool affordable = wallet && wallet->Coins() >= price;
    std::function<void()> confirm;
    if (affordable) {
        // A dialog lives until the end of the frame it is closed in: the guard keeps a second
        // click on it from paying twice.
        confirm = [this, onBought = std::move(onBought), price, close, paid = std::make_shared<bool>(false)] {
            if (*paid) return;
            *paid = true;
            // The item is unlocked before the coins are taken; DecreaseCoins does not check the
            // balance itself.
            if (onBought) onBought();
            if (Wallet* w = wallet_.Get()) w->DecreaseCoins(price);
            close();
            // An interstitial advertisement, by chance, once the purchase is done.
            if (SkippedAndroid* ad = GetScene().Find<SkippedAndroid>()) ad->ShowAd();
        };
    } else {
        confirm = [this, close] {
            // The message is a new copy of the template, so close, which holds the question's
            // object, removes only the question.
            InsufficientFunds();
            close();
        };
    }
    panel->Initialize(massage, std::move(confirm), close);
}

void Market::InsufficientFunds() {
    MassagePanel* panel = OpenDialog();
    if (!panel) return;
    const Ref<SceneObject> dialog(&panel->Owner());
    auto close = [dialog] {
        if (SceneObject* d = dialog.Get()) d->GetScene()->Destroy(*d);
    };
    panel->Initialize("Insufficient funds", close, close);
    panel->SetButtonNames("Ok", "Ok");
}

} // namespace rk
