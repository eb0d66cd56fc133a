#pragma once

namespace rk {

class TypeRegistry;

/// Registers the level flow classes: the level records and map (LevelData, LevelUISettings,
/// LevelUI, LevelCollider, StatickObjectList, StaticObjectSaver) and the level completion
/// (Key, WinController, WinControllerUI, LevelCompletedText, UIController).
void RegisterLevelFlowTypes(TypeRegistry& registry);

} // namespace rk
