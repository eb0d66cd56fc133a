#pragma once

#include "ball/ControlsType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/InputState.h"

#include <optional>
#include <string>

namespace rk {

class Ball;
class Camera;
class IClickable;
class IJoystick;
template <class T>
class TypeBuilder;

/// Turns the player's input into the ball's drive, steering relative to the camera: pushing
/// forward rolls the ball away from the camera, whatever way the camera looks.
///
/// Every frame it reads the keyboard axes (PC) or the on-screen joystick (Mobile) and stores
/// the camera-relative direction, always of length 1 or 0 (the input chooses the direction
/// only). Every physics step it hands that direction and the pending jump request to Ball.Move
/// and clears the request, so a request reaches exactly the first physics step after it was
/// made. A press of the jump key (PC) or a click of the jump button (Mobile) sets it and only a
/// physics step clears it, so a press in a frame that runs no physics step is kept for the next
/// one; the ball jumps only if it is grounded at that step, and a press jumps at most once.
///
/// Disabling the component takes control from the player: no input is read and Ball.Move is
/// not called. The jump button stays subscribed, so a click meanwhile is passed on at the
/// first physics step after the component is enabled again.
class BallUserControl : public Component {
public:
    ControlsType controls = ControlsType::PC; ///< which input is read
    std::string horizontalAxisName = "Horizontal"; ///< axis for sideways movement (PC)
    std::string verticalAxisName = "Vertical"; ///< axis for forward and back movement (PC)
    Ref<IJoystick> joystick; ///< the on-screen stick read on Mobile (authored)
    Ref<IClickable> jumpButton; ///< the jump button used on Mobile (authored)

    void OnCreate() override; // takes the ball and the camera; subscribes the jump button on Mobile
    void OnStart() override; // resolves the axis names once
    void OnFrame() override; // reads the input and makes it camera-relative
    void OnPhysicsStep() override; // drives the ball with the stored direction and jump request

    /// The latest world direction of the drive: unit length or zero.
    Vec3 MoveDirection() const { return move; }
    /// The latest camera forward flattened onto the ground plane: unit length or zero.
    Vec3 CameraForward() const { return camForward; }
    /// True while a jump request waits for the next physics step.
    bool JumpRequested() const { return jump; }

    static void Describe(TypeBuilder<BallUserControl>& t);

private:
    void UpdateInput();
    Vec2 UsePCInput();
    Vec2 UseMobileInput();
    void MoveBall();

    Ref<Ball> ball;
    Ref<Camera> cameraMain;
    Vec3 move{0, 0, 0};
    Vec3 camForward{0, 0, 0};
    bool jump = false;
    Subscription jumpClick_;
    std::optional<InputAxis> horizontalAxis_;
    std::optional<InputAxis> verticalAxis_;
};

} // namespace rk
