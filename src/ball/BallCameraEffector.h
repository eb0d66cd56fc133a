#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Shakes the camera when the ball hits anything hard: each contact faster than
/// `minRelativeVelocity` asks the scene's CameraShaker for one shake whose strength, roughness
/// and fades grow in proportion to the impact speed. Without a camera shaker, or with the
/// camera's shake turned off by the player (SaveKeys::kCameraShakeOff), nothing happens.
class BallCameraEffector : public Component {
public:
    float minRelativeVelocity = 1; ///< impact speed the contact must exceed (strictly)
    float magnitudeMultiplay = 0.2f; ///< shake strength per unit of impact speed
    float roughnessMultiplay = 0.01f; ///< shake roughness per unit of impact speed
    float fadeInTimeMultiplay = 0.01f; ///< seconds of fade-in per unit of impact speed
    float fadeOutTimeMultiplay = 0.01f; ///< seconds of fade-out per unit of impact speed

    void OnContact(const ContactInfo& contact) override; // asks for the shake

    static void Describe(TypeBuilder<BallCameraEffector>& t);
};

} // namespace rk
