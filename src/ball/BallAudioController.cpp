/*
 * Ties the rolling sound's volume to the ball each frame, combining the Body's speed with the
 * ground state left by the latest Ball::Move.
 */
#include "ball/BallAudioController.h"

#include "ball/Ball.h"
#include "platform/audio/AudioCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsCodecs.h"

#include <glm/geometric.hpp>

namespace rk {

void BallAudioController::OnCreate() {
    body = Ref<Body>(GetComponent<Body>());
    ball = Ref<Ball>(GetComponent<Ball>());
}

void BallAudioController::OnFrame() {
    AudioSource* source = move.Get();
    Body* b = body.Get();
    Ball* motor = ball.Get();
    if (!source || !b || !motor) return;
    // Speed counts in every direction, vertical included: 4 units on ground at 0.1 gives volume
    // 0.4.
    source->SetVolume(motor->IsGround() ? glm::length(b->Velocity()) * multiplay : 0.0f);
}

void BallAudioController::Describe(TypeBuilder<BallAudioController>& t) {
    t.Field("move", &BallAudioController::move).Field("multiplay", &BallAudioController::multiplay);
}

} // namespace rk
