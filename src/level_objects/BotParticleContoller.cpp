/*
 * Spawns a randomly picked effect, unrotated, when a contact is faster than the minimum, then
 * turns it toward the other object if there is one at a distinct position.
 */
#include "level_objects/BotParticleContoller.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/ContactInfo.h"

#include <glm/gtc/quaternion.hpp>

namespace rk {

void BotParticleContoller::OnContact(const ContactInfo& contact) {
    if (hitParticles.empty()) return;
    // Written as a negated comparison so that a NaN speed is rejected too.
    if (!(glm::length(contact.relativeVelocity) > minRelativeVelocity)) return;
    // Relies on Range leaving out its upper bound, since the size itself is not a valid index.
    const ObjectTemplate* effect = hitParticles[static_cast<size_t>(GetRandom().Range(0, static_cast<int>(hitParticles.size())))];
    if (!effect) return;
    const Vec3 at = Owner().Position();
    SceneObject& copy = GetScene().Instantiate(*effect, at, IdentityQuat());
    if (!contact.otherObject) return;
    const Vec3 toward = contact.otherObject->Position() - at;
    // Normalizing a near-zero vector would give no usable direction, so the copy keeps its
    // identity rotation.
    if (glm::length(toward) < 1e-5f) return;
    const Vec3 dir = glm::normalize(toward);
    // A look rotation is undefined when direction and up are parallel; within about 2.6 degrees of
    // vertical, forward serves as the up vector instead.
    const Vec3 up = std::abs(glm::dot(dir, kUp)) > 0.999f ? kForward : kUp;
    copy.SetRotation(glm::quatLookAtLH(dir, up));
}

void BotParticleContoller::Describe(TypeBuilder<BotParticleContoller>& t) {
    t.Field("minRelativeVelocity", &BotParticleContoller::minRelativeVelocity).Field("hitParticles", &BotParticleContoller::hitParticles);
}

} // namespace rk
