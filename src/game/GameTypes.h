#pragma once

namespace rk {

class TypeRegistry;

/// Registers every class of the game's own folders, so content files can name them.
void RegisterGameTypes(TypeRegistry& registry);

/// One registration function per game folder (defined in that folder).
void RegisterBallTypes(TypeRegistry& registry);
void RegisterBallControlTypes(TypeRegistry& registry);
void RegisterBallFeedbackTypes(TypeRegistry& registry);
void RegisterInputEventTypes(TypeRegistry& registry);
void RegisterLevelObjectTypes(TypeRegistry& registry);
void RegisterCameraTypes(TypeRegistry& registry);
void RegisterAudioSettingsTypes(TypeRegistry& registry);
void RegisterLeaderboardTypes(TypeRegistry& registry);
void RegisterSettingsUiTypes(TypeRegistry& registry);
void RegisterEconomyTypes(TypeRegistry& registry);
void RegisterLevelFlowTypes(TypeRegistry& registry);
void RegisterLivesTypes(TypeRegistry& registry);

} // namespace rk
