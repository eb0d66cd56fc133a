/*
 * Keeps two labels in step with the coin count of the Wallet on the same object. OnCreate
 * subscribes to the wallet's increase event, OnStart writes the first balance into the static
 * label, and from then on each raise goes through UpdateText, which rewrites the labels and starts
 * the flash.
 */
#include "economy/WalletView.h"

#include "economy/Wallet.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFade.h"

#include <string>

namespace rk {

namespace {
std::string CoinsText(int coins) { return "Coins: " + std::to_string(coins); }
} // namespace

void WalletView::Describe(TypeBuilder<WalletView>& t) {
    t.Field("coinsStaticText", &WalletView::coinsStaticText)
        .Field("coinsFadeText", &WalletView::coinsFadeText)
        .Field("duration", &WalletView::duration);
}

void WalletView::OnCreate() {
    if (Wallet* wallet = GetComponent<Wallet>())
        subscription_ = wallet->OnCoinsIncreased.Subscribe([this](int coins) { UpdateText(coins); });
}

void WalletView::OnStart() {
    if (ui::Text* label = coinsStaticText.Get()) {
        const Wallet* wallet = GetComponent<Wallet>();
        // Without a Wallet the label reads "Coins: 0". The flash label is left alone here, as only
        // a raise of the event starts a flash.
        label->text = CoinsText(wallet ? wallet->Coins() : 0);
    }
}

void WalletView::UpdateText(int coins) {
    if (ui::Text* flash = coinsFadeText.Get()) {
        // A new flash does not cancel one still running: both act on the label's alpha.
        TweenManager& tweens = GetServices().Tweens();
        // The steps run one after another: with a duration of 0.5 the flash lasts 0.5 + 0.25 + 0.5
        // = 1.25 seconds.
        tweens.NewSequence()
            .Append(ui::FadeAlpha(tweens, *flash, 1, duration))
            .AppendInterval(0.25f)
            .Append(ui::FadeAlpha(tweens, *flash, 0, duration))
            .SetTarget(*flash);
        flash->text = CoinsText(coins);
    }
    if (ui::Text* label = coinsStaticText.Get()) label->text = CoinsText(coins);
}

} // namespace rk
