#pragma once

#include <string>
#include <string_view>

/// Every key the game keeps in the preference store, in one place. The texts are the saved
/// data's contract: a changed spelling loses the player's progress, so they stay exactly as
/// they are (misspellings included). Keys built from a name join the prefix and the name
/// directly, with no separator and no change of case.
namespace rk::SaveKeys {

/// int: the coin balance.
inline constexpr std::string_view kCoins = "Coins";
/// int: hearts left; its presence is tested (absent means a full stock).
inline constexpr std::string_view kHeards = "Heards";
/// int: the chosen ability (1 slow time, 2 higher jump, 3 speed boost; anything else none).
inline constexpr std::string_view kAbilityId = "AbilityId";
/// int: present once the market's first-visit training has been shown.
inline constexpr std::string_view kMarketTraning = "MarketTraning";
/// text: the name of the ball's material ("" selects the first material).
inline constexpr std::string_view kBallMaterial = "BallMaterial";
/// colour: base name of the ball particles' start colour.
inline constexpr std::string_view kParticlesColor = "ParticlesColor";
/// colour: base name of the ball trail's colour.
inline constexpr std::string_view kTrailColor = "TrailColor";
/// int: 1 when the desktop shaders are selected, otherwise the mobile ones.
inline constexpr std::string_view kUsePCShaders = "UsePCShaders";
/// int: the interface language (0 English, 1 Russian).
inline constexpr std::string_view kLanguage = "Language";
/// text: the player's name on the leaderboard.
inline constexpr std::string_view kPlayerName = "PlayerName";

/// int: 1 for full screen on the desktop's resolution, otherwise a window (the Display page).
inline constexpr std::string_view kDisplayFullscreen = "DisplayFullscreen";
/// int: the window's width and height in screen units; absent or 0 keeps 1280 × 720.
inline constexpr std::string_view kDisplayWidth = "DisplayWidth";
inline constexpr std::string_view kDisplayHeight = "DisplayHeight";
/// int: vertical sync, 1 on and 0 off; absent leaves the scene's choice.
inline constexpr std::string_view kDisplayVSync = "DisplayVSync";
/// float: the interface's scale, 1 to 2 (100–200 %); absent is 1. The interface reads it when
/// the engine starts (ui::UiModule).
inline constexpr std::string_view kInterfaceScale = "InterfaceScale";
/// int: 1 for the colour-safe palette, where colours alone tell things apart; the interface
/// reads it when the engine starts.
inline constexpr std::string_view kColourSafePalette = "ColourSafePalette";
/// int: 1 turns the camera's shake on impacts off.
inline constexpr std::string_view kCameraShakeOff = "CameraShakeOff";
/// int: 1 turns the follow camera's roll with the ball's speed off.
inline constexpr std::string_view kCameraRollOff = "CameraRollOff";

/// Joins a key's fixed part and its variable part as they are.
inline std::string Join(std::string_view head, std::string_view tail);

/// text: the player's keys and buttons for the action named `actionName` ("Jump", "RollLeft";
/// see InputBindings): four key names, keyboard, keyboard, gamepad, gamepad, joined by commas,
/// "None" for an empty one ("Space,None,GamepadSouth,None"). An absent key keeps the action's
/// defaults; the input reads these keys when the engine starts (InputBindings::StoreKey).
inline std::string BindingKey(std::string_view actionName);

/// Joins a key's fixed part and its variable part as they are.
inline std::string Join(std::string_view head, std::string_view tail) {
    std::string key;
    key.reserve(head.size() + tail.size());
    key.append(head).append(tail);
    return key;
}

inline std::string BindingKey(std::string_view actionName) { return Join("Binding", actionName); }

/// bool: the ability item of the market named `itemName` is bought.
inline std::string MarketAbilityKey(std::string_view itemName) { return Join("MarketAbility", itemName); }
/// bool: the particle colour item named `itemName` is bought.
inline std::string MarketParticlesColorKey(std::string_view itemName) { return Join("MarketParticlesColor", itemName); }
/// bool: the trail colour item named `itemName` is bought.
inline std::string MarketTrailColorKey(std::string_view itemName) { return Join("MarketTrailColor", itemName); }
/// bool: the ball material item named `itemName` is bought.
inline std::string MarketBallMaterialKey(std::string_view itemName) { return Join("MarketBallMaterial", itemName); }
/// bool: the level whose data asset is named `assetName` is unlocked.
inline std::string LevelUnlockKey(std::string_view assetName) { return Join(assetName, "Unlock"); }
/// bool: the level whose data asset is named `assetName` is completed.
inline std::string LevelCompleteKey(std::string_view assetName) { return Join(assetName, "Complete"); }
/// The run time of the level's best kept run (Timer units, hundredths of a second).
inline std::string BestRunKey(std::string_view levelName) { return Join(levelName, "BestRun"); }
/// int: the one-time action of the saved scene object at `index` of its list was done (1);
/// the index is written in decimal, so the first object gives "StatickObject0".
inline std::string StatickObjectKey(int index) { return Join("StatickObject", std::to_string(index)); }
/// float: one component of a colour saved under `colorName`; `component` is 'r', 'g', 'b' or 'a'.
/// A colour has no key under its bare name, so presence is tested on the 'r' key.
inline std::string ColorComponentKey(std::string_view colorName, char component) {
    return Join(colorName, std::string_view(&component, 1));
}

} // namespace rk::SaveKeys
