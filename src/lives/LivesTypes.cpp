#include "game/GameTypes.h"
#include "lives/Heards.h"
#include "lives/RespawnView.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterLivesTypes(TypeRegistry& registry) {
    registry.Component<Heards>();
    registry.Component<RespawnView>();
}

} // namespace rk
