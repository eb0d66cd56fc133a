#pragma once

namespace rk {

class TypeRegistry;

/// Registers the ball's feedback classes (rolling sound, particles, camera shake, impact
/// sound) and the surfaces they react to.
void RegisterBallFeedbackTypes(TypeRegistry& registry);

} // namespace rk
