#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

namespace ui {
class Text;
}
class Wallet;

/// Shows the balance of the wallet on its own object: a label that always shows it, and a
/// second label that flashes (fades in, holds a quarter second, fades out) at every change.
class WalletView : public Component {
public:
    Ref<ui::Text> coinsStaticText; ///< always shows "Coins: N" (may be empty)
    Ref<ui::Text> coinsFadeText; ///< flashes at each change (may be empty)
    float duration = 0; ///< seconds of each of the flash's two fades

    void OnCreate() override;
    void OnStart() override;

    static void Describe(TypeBuilder<WalletView>& t);

private:
    void UpdateText(int coins);
    Subscription subscription_;
};

} // namespace rk
