/*
 * Makes the level flow classes known to the type registry in one call, with data assets going
 * through Asset and scene components through Component. Each class named here needs its header
 * included above.
 */
#include "level_flow/LevelFlowTypes.h"

#include "level_flow/BestRunKeeper.h"
#include "level_flow/Key.h"
#include "level_flow/LevelCollider.h"
#include "level_flow/LevelCompletedText.h"
#include "level_flow/LevelController.h"
#include "level_flow/LevelData.h"
#include "level_flow/LevelUI.h"
#include "level_flow/LevelUISettings.h"
#include "level_flow/LoadLevelMobileButton.h"
#include "level_flow/StaticObjectSaver.h"
#include "level_flow/StatickObjectList.h"
#include "level_flow/UIController.h"
#include "level_flow/WatchBestRunButton.h"
#include "level_flow/WinController.h"
#include "level_flow/WinControllerUI.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterLevelFlowTypes(TypeRegistry& registry) {
    // The call follows the base class: LevelData, LevelUISettings and StatickObjectList derive
    // from DataAsset and belong to no scene object.
    registry.Asset<LevelData>();
    registry.Asset<LevelUISettings>();
    registry.Asset<StatickObjectList>();
    registry.Component<LevelUI>();
    registry.Component<LevelCollider>();
    registry.Component<StaticObjectSaver>();
    registry.Component<Key>();
    // LevelController.h declares this class and the next three, so one include serves four
    // registrations.
    registry.Component<LoadScreen>();
    registry.Component<LevelController>();
    registry.Component<InutpLevelController>();
    registry.Component<SceneLoadingUI>();
    registry.Component<LoadLevelMobileButton>();
    registry.Component<BestRunKeeper>();
    registry.Component<WatchBestRunButton>();
    registry.Component<WinController>();
    registry.Component<WinControllerUI>();
    registry.Component<LevelCompletedText>();
    registry.Component<UIController>();
}

} // namespace rk
