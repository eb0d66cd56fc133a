/*
 * Takes the player's name from the save at creation and, on SubmitScore, sends it with the time of
 * the scene's Timer through OnScoreSumbited. SubmitScore does not read the save again, so a name
 * stored in between is not picked up.
 */
#include "leaderboard/ScoreManager.h"

#include "leaderboard/PlayerName.h"
#include "leaderboard/Timer.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "save/SaveSystem.h"

namespace rk {

void ScoreManager::Describe(TypeBuilder<ScoreManager>& t) {
    t.Field("playerName", &ScoreManager::playerName)
        .Field("OnScoreSumbited", &ScoreManager::OnScoreSumbited)
        .Method("SubmitScore", &ScoreManager::SubmitScore);
}

void ScoreManager::OnCreate() {
    playerName = PlayerName::StoredName(SaveSystem::Of(*this));
    Log::Info("NAME " + playerName);
}

void ScoreManager::SubmitScore() {
    Timer* timer = GetScene().Find<Timer>();
    if (!timer) return;
    // Reading the time also disables the timer, so the score is fixed before any listener runs.
    const int score = timer->GetTime();
    OnScoreSumbited.Invoke(playerName, score);
}

} // namespace rk
