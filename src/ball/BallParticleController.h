#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class Body;
class ParticleSystem;

/// The ball's particles: a trail whose rate follows the ball's speed, and a burst when the
/// ball hits a Surface hard. Particles already emitted live on when the trail stops.
class BallParticleController : public Component {
public:
    Ref<ParticleSystem> moveParticles; ///< authored: emitted while the ball moves faster than 0.1
    Ref<ParticleSystem> hitParticles; ///< authored: played on a hard contact with a Surface
    float rigidbodyVeclosityScaler = 2; ///< the ball's speed divided by this is the trail's rate per second
    float minRelativeVelocity = 1; ///< impact speed the contact must exceed (strictly) for the burst

    void OnCreate() override; // takes the ball's Body
    void OnFrame() override; // sets the trail's emission from the speed
    void OnContact(const ContactInfo& contact) override; // plays the burst on a hard hit of a Surface

    static void Describe(TypeBuilder<BallParticleController>& t);

private:
    Ref<Body> body;
};

} // namespace rk
