/*
 * Makes the ball's input components known to the type registry, one Component call per class.
 */
#include "ball/BallControlTypes.h"

#include "ball/BallUserControl.h"
#include "ball/JoystickDirection.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterBallControlTypes(TypeRegistry& registry) {
    registry.Component<BallUserControl>();
    registry.Component<JoystickDirection>();
}

} // namespace rk
