/*
 * Runs the registration function of each game folder on one registry, so that the caller needs a
 * single call; a new folder's function has to be added to the list here.
 */
#include "game/GameTypes.h"

namespace rk {

void RegisterGameTypes(TypeRegistry& registry) {
    RegisterBallTypes(registry);
    RegisterBallControlTypes(registry);
    RegisterBallFeedbackTypes(registry);
    RegisterInputEventTypes(registry);
    RegisterLevelObjectTypes(registry);
    RegisterCameraTypes(registry);
    RegisterAudioSettingsTypes(registry);
    RegisterLeaderboardTypes(registry);
    RegisterSettingsUiTypes(registry);
    RegisterEconomyTypes(registry);
    RegisterLevelFlowTypes(registry);
    RegisterLivesTypes(registry);
}

} // namespace rk
