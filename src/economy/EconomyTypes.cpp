/*
 * Makes the economy's components and its one data asset known to the type registry, so that they
 * can be handled as registered types.
 */
#include "economy/AbilityInitializer.h"
#include "economy/AbilitySaver.h"
#include "economy/BallView.h"
#include "economy/BallViewData.h"
#include "economy/Coin.h"
#include "economy/Market.h"
#include "economy/MarketItems.h"
#include "economy/MassagePanel.h"
#include "economy/TraningMarketCanvas.h"
#include "economy/Wallet.h"
#include "economy/WalletView.h"
#include "game/GameTypes.h"

#include "platform/data/TypeRegistry.h"

namespace rk {

// MarketItem is left out because it is abstract; its four concrete kinds are registered instead.
// BallViewData derives from DataAsset, so it goes in as an asset, not a component.
void RegisterEconomyTypes(TypeRegistry& registry) {
    registry.Component<Wallet>();
    registry.Component<WalletView>();
    registry.Component<Coin>();
    registry.Component<CionAnimator>();
    registry.Asset<BallViewData>();
    registry.Component<BallView>();
    registry.Component<Market>();
    registry.Component<MassagePanel>();
    registry.Component<MarketBallMaterial>();
    registry.Component<MarketParticlesColor>();
    registry.Component<MarketTrailColor>();
    registry.Component<MarketAbility>();
    registry.Component<TraningMarketCanvas>();
    registry.Component<AbilitySaver>();
    registry.Component<AbilityInitializer>();
}

} // namespace rk
