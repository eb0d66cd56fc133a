#pragma once

namespace rk {

class TypeRegistry;

/// Registers the leaderboard components: Timer, ScoreManager, Leaderbord, LeaderbordUI,
/// PlayerName and InputNameCanvas.
void RegisterLeaderboardTypes(TypeRegistry& registry);

} // namespace rk
