#pragma once

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rk {

/// The named input axes, each a value in -1..1.
enum class InputAxis : int { Horizontal = 0, Vertical = 1 };
inline constexpr int kInputAxisCount = 2;

/// The name of an axis as game data uses it ("Horizontal", "Vertical").
constexpr std::string_view AxisName(InputAxis axis) { return axis == InputAxis::Horizontal ? "Horizontal" : "Vertical"; }
/// The axis of a name, or nothing for a name no axis has (case-sensitive).
constexpr std::optional<InputAxis> AxisFromName(std::string_view name) {
    if (name == "Horizontal") return InputAxis::Horizontal;
    if (name == "Vertical") return InputAxis::Vertical;
    return std::nullopt;
}

/// Everything the game can read of one frame's input. A frame's state is either sampled from
/// the devices or replayed from an input file, and is the unit a recording stores.
struct InputState {
    KeySet held; ///< keys down at the moment the frame was sampled
    KeySet down; ///< keys that went down since the previous frame (a tap within one frame counts)
    KeySet up; ///< keys that came up since the previous frame
    std::array<float, kInputAxisCount> axes{}; ///< final axis values, keys and stick combined
    Vec2 pointer{0, 0}; ///< pointer position in window coordinates, origin top left, y down
    Vec2 pointerDelta{0, 0}; ///< pointer motion since the previous frame (also while locked)
    float scroll = 0; ///< wheel motion since the previous frame, positive away from the player
    std::string text; ///< text typed since the previous frame, UTF-8
    /// The window lost the focus, or was minimised or hidden, since the previous frame (the
    /// pause menu opens on it; recorded, so a replay pauses where the run did).
    bool focusLost = false;

    bool operator==(const InputState&) const = default;
};

class InputBindings;

/// -1, 0 or 1 for `axis` from held keys and buttons: Horizontal is the keys bound to roll right
/// minus those bound to roll left, Vertical roll forward minus roll back; by default W A S D,
/// the arrows and the gamepad's d-pad.
float KeyboardAxis(const KeySet& held, InputAxis axis);
/// The same with `bindings`.
float KeyboardAxis(const KeySet& held, InputAxis axis, const InputBindings& bindings);

/// The axis value from the keyboard's and the stick's: the one of larger magnitude, the
/// keyboard's on a tie, clamped to -1..1.
float CombineAxes(float keyboard, float stick);

/// A stick position (each component -1..1) with the radial dead zone applied: inside radius
/// `deadZone` it reads zero, beyond it the distance is rescaled so that the edge of the zone
/// reads 0 and full deflection reads 1.
Vec2 ApplyStickDeadZone(Vec2 stick, float deadZone);

} // namespace rk
