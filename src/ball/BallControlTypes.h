#pragma once

namespace rk {

class TypeRegistry;

/// Registers the player-input classes of the ball (BallUserControl, JoystickDirection).
void RegisterBallControlTypes(TypeRegistry& registry);

} // namespace rk
