#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rk {

class Body;
template <class T>
class TypeBuilder;

/// Turns its own object after a body every frame: either by the body's rotation on top of the
/// object's own starting rotation, or about the z axis by the body's velocity (a half turn per
/// unit of speed along x and along y, each counted from 0 to 1). A missing body leaves the
/// object as it is.
class JoystickDirection : public Component {
public:
    Ref<Body> rigidbody; ///< the body followed (authored)
    bool useStart = false; ///< follow the body's rotation from startRotation
    Quat startRotation = IdentityQuat(); ///< the object's own rotation, taken at creation

    void OnCreate() override; // takes startRotation
    void OnFrame() override; // turns the object after the body

    static void Describe(TypeBuilder<JoystickDirection>& t);
};

} // namespace rk
