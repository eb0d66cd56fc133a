/*
 * Enters the components for hearts, the respawn flash and advertisements in the type registry
 * passed in. A component added to this group needs its own line here to be registered with them.
 */
#include "game/GameTypes.h"
#include "lives/AdsAnimator.h"
#include "lives/AdsInitializer.h"
#include "lives/Heards.h"
#include "lives/InterstitialAndroid.h"
#include "lives/RespawnView.h"
#include "lives/SkippedAndroid.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterLivesTypes(TypeRegistry& registry) {
    registry.Component<Heards>();
    registry.Component<RespawnView>();
    registry.Component<AdsInitializer>();
    registry.Component<InterstitialAndroid>();
    registry.Component<SkippedAndroid>();
    registry.Component<AdsAnimator>();
}

} // namespace rk
