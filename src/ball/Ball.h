#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsEnums.h"

namespace rk {

class Body;

/// The motor of the player's ball: once per physics step it turns a direction and a jump
/// request into a push on the ball's Body, and tells whether the ball stands on ground. It reads
/// no input; BallUserControl calls Move every physics step.
class Ball : public Component {
public:
    bool useTorque = true; ///< roll by torque; when false, push by a force
    float movePower = 5; ///< torque or force per unit of direction
    float maxAngularVelocity = 25; ///< cap on the body's angular speed, handed to it once
    float jumpPower = 2; ///< size of the jump impulse
    float groundRayLength = 1; ///< length of the ground ray from the ball's centre
    LayerMask raycastMask; ///< the layers that count as ground (none: never grounded)
    QueryTriggerInteraction triggerInteraction = QueryTriggerInteraction::UseGlobal; ///< whether the ground ray stops at triggers
    /// Raised in the physics step whose jump impulse left the ground (the jump sound listens).
    WiredEvent<> OnJumped;

    void OnStart() override; // takes the Body of its object and hands it the angular cap

    /// One physics step's drive along `moveDirection` (a unit vector or zero), then the ground
    /// ray, then the jump if grounded and `jump`. The jump adds at most one impulse per
    /// physics step, however often Move asks for it; a request off the ground is dropped.
    void Move(Vec3 moveDirection, bool jump);
    /// movePower becomes movePower × amount.
    void MultiplySpeed(float amount);
    /// jumpPower becomes jumpPower × amount.
    void MultiplyJump(float amount);
    /// The result of the latest ground ray (false until the first Move).
    bool IsGround() const { return isGround; }

    static void Describe(TypeBuilder<Ball>& t);

private:
    Ref<Body> body; ///< the Body of the same object, taken before the first frame
    bool isGround = false;
    double lastJumpStep_ = -1; ///< physics time of the step that last jumped
};

} // namespace rk
