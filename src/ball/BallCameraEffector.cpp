/*
 * Turns a contact's relative speed into one camera shake, scaling all four shake parameters from
 * that single number.
 */
#include "ball/BallCameraEffector.h"

#include "platform/data/TypeDescription.h"
#include "platform/physics/ContactInfo.h"
#include "platform/render/CameraShaker.h"

#include <glm/geometric.hpp>

namespace rk {

void BallCameraEffector::OnContact(const ContactInfo& contact) {
    const float speed = glm::length(contact.relativeVelocity);
    // Written as a negation so that a NaN speed is rejected too.
    if (!(speed > minRelativeVelocity)) return;
    CameraShaker* shaker = CameraShaker::Of(GetScene());
    if (!shaker) return;
    // With the default factors, a hit at speed 5 asks for magnitude 1, roughness 0.05 and fades of
    // 0.05 seconds.
    shaker->ShakeOnce(speed * magnitudeMultiplay, speed * roughnessMultiplay, speed * fadeInTimeMultiplay, speed * fadeOutTimeMultiplay);
}

void BallCameraEffector::Describe(TypeBuilder<BallCameraEffector>& t) {
    t.Field("minRelativeVelocity", &BallCameraEffector::minRelativeVelocity)
        .Field("magnitudeMultiplay", &BallCameraEffector::magnitudeMultiplay)
        .Field("roughnessMultiplay", &BallCameraEffector::roughnessMultiplay)
        .Field("fadeInTimeMultiplay", &BallCameraEffector::fadeInTimeMultiplay)
        .Field("fadeOutTimeMultiplay", &BallCameraEffector::fadeOutTimeMultiplay);
}

} // namespace rk
