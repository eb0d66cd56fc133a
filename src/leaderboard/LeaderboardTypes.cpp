/*
 * Adds the leaderboard's component classes to the registry it is given, one call per class; a new
 * component of this folder needs its own line here to be registered along with them.
 */
#include "leaderboard/LeaderboardTypes.h"

#include "leaderboard/InputNameCanvas.h"
#include "leaderboard/Leaderbord.h"
#include "leaderboard/LeaderbordUI.h"
#include "leaderboard/PlayerName.h"
#include "leaderboard/ScoreManager.h"
#include "leaderboard/Timer.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterLeaderboardTypes(TypeRegistry& registry) {
    registry.Component<Timer>();
    registry.Component<ScoreManager>();
    registry.Component<Leaderbord>();
    registry.Component<LeaderbordUI>();
    registry.Component<PlayerName>();
    registry.Component<InputNameCanvas>();
}

} // namespace rk
