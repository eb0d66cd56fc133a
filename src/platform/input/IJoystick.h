#pragma once

#include "platform/core/Math.h"

namespace rk {

/// An on-screen stick the player drags (the UI's joystick widget implements it). Game code
/// reads only its direction.
class IJoystick {
public:
    virtual ~IJoystick() = default;
    /// The stick's current deflection, each component in -1..1: x sideways (right positive),
    /// y forward (up on the screen positive); zero while the stick is released.
    virtual Vec2 Direction() const = 0;
};

} // namespace rk
