#include "ball/BallUserControl.h"

#include "ball/Ball.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/IClickable.h"
#include "platform/input/IJoystick.h"
#include "platform/input/Input.h"
#include "platform/input/InputCodecs.h"
#include "platform/physics/PhysicsCodecs.h"
#include "platform/render/Camera.h"

#include <glm/geometric.hpp>

namespace rk {

namespace {
constexpr float kMinLength = 1e-5f;
} // namespace

void BallUserControl::OnCreate() {
    ball = Ref<Ball>(GetComponent<Ball>());
    cameraMain = Ref<Camera>(GetScene().Find<Camera>());
    if (controls == ControlsType::PC) {
        for (const std::string* name : {&horizontalAxisName, &verticalAxisName})
            if (!Input::IsAxisName(*name))
                Log::Error(Owner().Path() + " BallUserControl: no input axis is named \"" + *name + "\" (axes: Horizontal, Vertical)");
    }
    if (controls == ControlsType::Mobile) {
        if (IClickable* button = jumpButton.Get()) jumpClick_ = button->SubscribeClick([this] { jump = true; });
    }
}

void BallUserControl::OnStart() {
    // The axis names are looked up once, before the first frame; a name no axis has reads as
    // a still axis.
    horizontalAxis_ = AxisFromName(horizontalAxisName);
    verticalAxis_ = AxisFromName(verticalAxisName);
}

void BallUserControl::OnFrame() { UpdateInput(); }

void BallUserControl::OnPhysicsStep() { MoveBall(); }

void BallUserControl::UpdateInput() {
    // x is the forward component, y the sideways one.
    const Vec2 raw = controls == ControlsType::PC ? UsePCInput() : UseMobileInput();

    const Camera* camera = cameraMain.Get();
    if (!camera) {
        // No camera to steer by (none in the scene, or it was destroyed): the ball gets no drive.
        move = {0, 0, 0};
        return;
    }
    const Vec3 f = camera->Forward();
    const Vec3 flat{f.x, 0, f.z};
    const float flatLength = glm::length(flat);
    camForward = flatLength > kMinLength ? flat / flatLength : Vec3{0, 0, 0};

    const Vec3 d = raw.x * camForward + raw.y * camera->Right();
    const float length = glm::length(d);
    move = length > kMinLength ? d / length : Vec3{0, 0, 0};
}

Vec2 BallUserControl::UsePCInput() {
    const Input& input = GetInput(*this);
    // Only set here, never cleared: a press in a frame that runs no physics step waits for the
    // next step, which takes it whether or not the ball is grounded then (one jump per press).
    if (input.GetActionDown(InputAction::Jump)) jump = true;
    const auto axis = [&input](std::optional<InputAxis> a) { return a ? input.GetAxis(*a) : 0.0f; };
    return {axis(verticalAxis_), axis(horizontalAxis_)};
}

Vec2 BallUserControl::UseMobileInput() {
    const IJoystick* stick = joystick.Get();
    if (!stick) return {0, 0};
    const Vec2 direction = stick->Direction();
    return {direction.y, direction.x};
}

void BallUserControl::MoveBall() {
    if (Ball* b = ball.Get()) b->Move(move, jump);
    jump = false;
}

void BallUserControl::Describe(TypeBuilder<BallUserControl>& t) {
    t.Field("controls", &BallUserControl::controls)
        .Field("horizontalAxisName", &BallUserControl::horizontalAxisName)
        .Field("verticalAxisName", &BallUserControl::verticalAxisName)
        .Field("joystick", &BallUserControl::joystick)
        .Field("jumpButton", &BallUserControl::jumpButton);
}

} // namespace rk
