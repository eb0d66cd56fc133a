/*
 * Keeps a Body frozen until accumulated impacts or a direct call release it. OnStart begins the
 * wait that lets impacts count, OnPlayerEnter adds up their speeds, and both ways of breaking end
 * in the same delayed routine.
 */
#include "level_objects/BrokenPlatform.h"

#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/ContactInfo.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void BrokenPlatform::OnCreate() {
    currentRigidbody = Ref<Body>(GetComponent<Body>());
    if (Body* body = currentRigidbody.Get()) {
        body->SetUseGravity(false);
        body->SetConstraints(BodyConstraints::FreezeAll);
    }
}

void BrokenPlatform::OnStart() { StartRoutine(Arm()); }

TimedRoutine BrokenPlatform::Arm() {
    co_await WaitSeconds{1.0f};
    damageEnabled = true;
}

void BrokenPlatform::OnPlayerEnter(const ContactInfo& contact) {
    if (!damageEnabled) return;
    const float speed = glm::length(contact.relativeVelocity);
    if (!(speed > minRelativeVelocity)) return;
    totalDamage += speed;
    // With health 5 and a minimum of 1, hits of 3 and 2 add up to 5 and the platform holds; a
    // further hit of 1.5 makes 6.5 and starts the break.
    if (totalDamage > health) StartRoutine(Break());
}

// Skips the arming and damage checks but still waits out the delay.
void BrokenPlatform::Breack() { StartRoutine(Break()); }

TimedRoutine BrokenPlatform::Break() {
    co_await WaitSeconds{delay};
    // Looked up after the wait, because the Body may have gone in the meantime.
    if (Body* body = currentRigidbody.Get()) {
        body->SetUseGravity(true);
        body->SetConstraints(BodyConstraints::None);
        // A body that has been still may be asleep, and a sleeping body would stay in place
        // despite its new settings.
        body->WakeUp();
    }
}

void BrokenPlatform::Describe(TypeBuilder<BrokenPlatform>& t) {
    t.Field("delay", &BrokenPlatform::delay)
        .Min(0)
        .Field("minRelativeVelocity", &BrokenPlatform::minRelativeVelocity)
        .Field("health", &BrokenPlatform::health)
        .Method("OnPlayerEnter", &BrokenPlatform::OnPlayerEnter)
        .Method("Breack", &BrokenPlatform::Breack);
}

} // namespace rk
