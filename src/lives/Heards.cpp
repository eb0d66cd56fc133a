/*
 * Keeps the count of hearts and makes the bar, the saved value and the refill dialog follow it.
 * IncreaseCount lowers the count, and at zero it stops the ball and swaps the bar and the other
 * canvases for the dialog. A refill sets the count back to full and goes through AdsShowed, which
 * undoes that swap. SetActiveCanvases is the one place where the two states are exchanged.
 */
#include "lives/Heards.h"

#include "ball/Ball.h"
#include "ball/BallUserControl.h"
#include "economy/Wallet.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <algorithm>

namespace rk {

void Heards::Describe(TypeBuilder<Heards>& t) {
    t.Field("images", &Heards::images)
        .Field("canvas", &Heards::canvas)
        .Field("others", &Heards::others)
        .Field("coins", &Heards::coins)
        .Field("ads", &Heards::ads)
        .Field("price", &Heards::price)
        .Method("IncreaseCount", &Heards::IncreaseCount)
        .Method("AdsShowed", &Heards::AdsShowed)
        .Method("ResetCoins", &Heards::ResetCoins);
}

void Heards::OnCreate() {
    const SaveSystem save = SaveSystem::Of(*this);
    // A count outside the stock (a debt of hearts, or more than a full stock) means nothing
    // to the player: it is read as the nearest count there can be.
    count_ = save.HasKey(SaveKeys::kHeards) ? std::clamp(save.LoadInt(SaveKeys::kHeards), 0, kFullStock) : kFullStock;
    if (Wallet* wallet = GetScene().Find<Wallet>()) wallet_ = Ref<Wallet>(wallet);
    if (BallUserControl* control = GetScene().Find<BallUserControl>()) control_ = Ref<BallUserControl>(control);
    UpdateUI();
    InitializeButtons();
    // Writes back what was read, so a first launch stores 5 and a saved 9 or -2 is replaced by 5
    // or 0.
    SaveCount();
    Owner().SetActive(false);
}

void Heards::OnDisable() { SaveCount(); }

void Heards::SaveCount() const { SaveSystem::Of(*this).SaveInt(SaveKeys::kHeards, count_); }

void Heards::UpdateUI() {
    for (size_t i = 0; i < images.size(); ++i) {
        ui::Image* image = images[i].Get();
        // A slot with no image or no child is passed over but still uses up its index.
        if (!image || image->Owner().ChildCount() == 0) continue;
        // With 3 hearts left the markers of slots 0, 1 and 2 are on, and those of 3 and 4 are off.
        image->Owner().Child(0).SetActive(static_cast<int>(i) < count_);
    }
}

void Heards::InitializeButtons() {
    if (ui::Button* button = coins.Get()) coinsClick_ = button->SubscribeClick([this] { RefillForCoins(); });
}

// Despite its name it counts down: 3 becomes 2 and the method returns early, while 1 becomes 0 and
// goes on to the dialog. A call at 0 stays at 0 and opens the dialog too.
void Heards::IncreaseCount() {
    count_ = std::max(count_ - 1, 0);
    UpdateUI();
    SaveCount();
    if (count_ > 0) return;
    if (Ball* ball = GetScene().Find<Ball>()) {
        if (Body* body = ball->GetComponent<Body>()) {
            // Both speeds are cleared, because turning off the control alone would leave the ball
            // its momentum.
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
    }
    if (BallUserControl* control = control_.Get()) control->SetEnabled(false);
    SetActiveCanvases(true);
}

void Heards::SetActiveCanvases(bool active) {
    if (ui::Canvas* dialog = canvas.Get()) dialog->Owner().SetActive(active);
    Owner().SetActive(!active);
    for (const Ref<ui::Canvas>& other : others)
        if (ui::Canvas* c = other.Get()) c->Owner().SetActive(!active);
    // Only closing gives control back; taking it away is left to IncreaseCount.
    if (!active)
        if (BallUserControl* control = control_.Get()) control->SetEnabled(true);
}

void Heards::RefillForCoins() {
    Wallet* wallet = wallet_.Get();
    // A missing wallet counts as too few coins. At price 25, a balance of 25 is enough and 24 is
    // not.
    if (!wallet || wallet->Coins() < price) {
        SetActiveCanvases(false);
        return;
    }
    count_ = kFullStock;
    wallet->DecreaseCoins(price);
    SaveCount();
    AdsShowed();
}

void Heards::AdsShowed() {
    SetActiveCanvases(false);
    // Has to follow SetActiveCanvases(false), which switches this object on; in the other order
    // the bar would stay visible.
    Owner().SetActive(false);
}

void Heards::ResetCoins() { count_ = kFullStock; }

} // namespace rk
