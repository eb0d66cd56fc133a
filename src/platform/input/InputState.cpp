#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace rk {

float KeyboardAxis(const KeySet& held, InputAxis axis) {
    auto any = [&held](KeyCode a, KeyCode b) { return held[static_cast<int>(a)] || held[static_cast<int>(b)]; };
    if (axis == InputAxis::Horizontal)
        return (any(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) - (any(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
    return (any(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) - (any(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
}

float CombineAxes(float keyboard, float stick) {
    const float v = std::abs(stick) > std::abs(keyboard) ? stick : keyboard;
    return std::clamp(v, -1.0f, 1.0f);
}

Vec2 ApplyStickDeadZone(Vec2 stick, float deadZone) {
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (length <= deadZone || length == 0) return {0, 0};
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return stick * (scaled / length);
}

} // namespace rk
