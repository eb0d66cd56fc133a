/*
 * Drives two independent particle effects of the ball. OnFrame reads the speed of the Body found
 * in OnCreate and adjusts the trail, while OnContact filters single hits and plays the burst.
 * Either effect can be left unset without stopping the other.
 */
#include "ball/BallParticleController.h"

#include "ball/Surface.h"
#include "platform/audio/AudioCodecs.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/ContactInfo.h"
#include "platform/physics/PhysicsCodecs.h"
#include "platform/render/ParticleSystem.h"

#include <glm/geometric.hpp>

namespace rk {

void BallParticleController::OnCreate() { body = Ref<Body>(GetComponent<Body>()); }

void BallParticleController::OnFrame() {
    ParticleSystem* trail = moveParticles.Get();
    Body* b = body.Get();
    if (!trail || !b) return;
    const float speed = glm::length(b->Velocity());
    // Compared as a float: a ball moving at exactly 0.1 leaves no trail.
    if (speed > 0.1f) {
        trail->emission.enabled = true;
        // Speed 3 with the default scaler 2 gives 1.5 particles per second. The scaler is a
        // divisor, so it must not be zero.
        trail->emission.rateOverTime = speed / rigidbodyVeclosityScaler;
    } else {
        trail->emission.enabled = false;
    }
}

void BallParticleController::OnContact(const ContactInfo& contact) {
    ParticleSystem* burst = hitParticles.Get();
    if (!burst || !contact.otherObject) return;
    // This is the relative speed of the two objects, so a moving object that strikes a resting
    // ball counts as well.
    if (!(glm::length(contact.relativeVelocity) > minRelativeVelocity)) return;
    if (!contact.otherObject->GetComponent<Surface>()) return;
    burst->Play();
}

void BallParticleController::Describe(TypeBuilder<BallParticleController>& t) {
    t.Field("moveParticles", &BallParticleController::moveParticles)
        .Field("hitParticles", &BallParticleController::hitParticles)
        .Field("rigidbodyVeclosityScaler", &BallParticleController::rigidbodyVeclosityScaler)
        .Field("minRelativeVelocity", &BallParticleController::minRelativeVelocity);
}

} // namespace rk
