/*
 * Registers the camera's settings asset and its components with the type registry, the asset
 * through Asset and the others through Component.
 */
#include "camera/CameraSettings.h"
#include "camera/CameraZones.h"
#include "camera/FollowTarget.h"
#include "game/GameTypes.h"

#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterCameraTypes(TypeRegistry& registry) {
    registry.Asset<CameraSettings>();
    registry.Component<FollowTarget>();
    registry.Component<ZonePositionSetter>();
    registry.Component<ZoneTargetSetter>();
    registry.Component<CameraPositionSetter>();
}

} // namespace rk
