/*
 * Enters the ball's sound, particle, camera and surface classes in the type registry.
 */
#include "ball/BallFeedbackTypes.h"

#include "ball/BallAudioController.h"
#include "ball/BallCameraEffector.h"
#include "ball/BallParticleController.h"
#include "ball/PlayerSoundForCollider.h"
#include "ball/Surface.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterBallFeedbackTypes(TypeRegistry& registry) {
    registry.Component<BallAudioController>();
    registry.Component<BallParticleController>();
    registry.Component<BallCameraEffector>();
    registry.Component<PlayerSoundForCollider>();
    registry.Component<Surface>();
    // SurfaceData is registered as an asset, whereas Surface above is a component attached to an
    // object.
    registry.Asset<SurfaceData>();
}

} // namespace rk
