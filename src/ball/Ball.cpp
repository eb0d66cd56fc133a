/*
 * Pushes the Body that OnStart looks up, by torque or by force. Each Move drives first, then casts
 * the ground ray, then decides the jump from that fresh result, which IsGround reports until the
 * next Move. Without a Body, Move returns early and leaves the ground state as it was.
 */
#include "ball/Ball.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void Ball::OnStart() {
    body = Ref<Body>(GetComponent<Body>());
    if (Body* b = body.Get()) {
        b->SetMaxAngularVelocity(maxAngularVelocity);
        // The ball is driven every step: it never falls asleep.
        b->SetSleepingAllowed(false);
    }
}

void Ball::Move(Vec3 moveDirection, bool jump) {
    Body* b = body.Get();
    if (!b) return;
    const float power = movePower;
    // The torque axis lies level, at right angles to the direction: {0, 0, 1} at power 5 gives {5,
    // 0, 0}, which rolls the ball toward +z.
    if (useTorque) b->AddTorque({moveDirection.z * power, 0, -moveDirection.x * power});
    else b->AddForce(moveDirection * power);

    isGround = Physics::Raycast(GetScene(), b->Position(), -kUp, groundRayLength, raycastMask, triggerInteraction);

    const double step = GetTime().PhysicsTime();
    if (isGround && jump && step != lastJumpStep_) {
        b->AddImpulse({0, jumpPower, 0});
        lastJumpStep_ = step;
        OnJumped.Invoke();
    }
}

// Calls compound: from 5, an amount of 2 gives 10, and 0.5 then restores 5.
void Ball::MultiplySpeed(float amount) { movePower *= amount; }

void Ball::MultiplyJump(float amount) { jumpPower *= amount; }

void Ball::Describe(TypeBuilder<Ball>& t) {
    t.Field("useTorque", &Ball::useTorque)
        .Field("movePower", &Ball::movePower)
        .Field("maxAngularVelocity", &Ball::maxAngularVelocity)
        .Field("jumpPower", &Ball::jumpPower)
        .Field("groundRayLength", &Ball::groundRayLength)
        .Field("raycastMask", &Ball::raycastMask)
        .Field("triggerInteraction", &Ball::triggerInteraction)
        .Field("OnJumped", &Ball::OnJumped)
        .Method("MultiplySpeed", &Ball::MultiplySpeed)
        .Method("MultiplyJump", &Ball::MultiplyJump);
}

} // namespace rk
