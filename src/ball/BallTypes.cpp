/*
 * Adds the ball's motor component to the given type registry.
 */
#include "ball/Ball.h"
#include "game/GameTypes.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterBallTypes(TypeRegistry& registry) { registry.Component<Ball>(); }

} // namespace rk
