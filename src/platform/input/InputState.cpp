/*
 * Turns held keys and stick positions into axis values, with no state kept between calls.
 */
#include "platform/input/InputState.h"

#include "platform/input/InputBindings.h"

#include <algorithm>
#include <cmath>

namespace rk {

float KeyboardAxis(const KeySet& held, InputAxis axis) { return KeyboardAxis(held, axis, InputBindings::Defaults()); }

float KeyboardAxis(const KeySet& held, InputAxis axis, const InputBindings& bindings) {
    // Each direction counts 1 however many of its keys are held, so opposite directions cancel to
    // 0.
    auto any = [&](InputAction a) { return bindings.Any(a, held) ? 1.0f : 0.0f; };
    if (axis == InputAxis::Horizontal) return any(InputAction::RollRight) - any(InputAction::RollLeft);
    return any(InputAction::RollForward) - any(InputAction::RollBack);
}

float CombineAxes(float keyboard, float stick) {
    const float v = std::abs(stick) > std::abs(keyboard) ? stick : keyboard;
    return std::clamp(v, -1.0f, 1.0f);
}

Vec2 ApplyStickDeadZone(Vec2 stick, float deadZone) {
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (length <= deadZone || length == 0) return {0, 0};
    // With a zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5. The cap matters for diagonals,
    // whose length can exceed 1.
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return stick * (scaled / length);
}

} // namespace rk
