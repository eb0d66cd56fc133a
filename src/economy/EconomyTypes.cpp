#include "economy/Coin.h"
#include "economy/Wallet.h"
#include "economy/WalletView.h"
#include "game/GameTypes.h"

#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterEconomyTypes(TypeRegistry& registry) {
    registry.Component<Wallet>();
    registry.Component<WalletView>();
    registry.Component<Coin>();
    registry.Component<CionAnimator>();
}

} // namespace rk
