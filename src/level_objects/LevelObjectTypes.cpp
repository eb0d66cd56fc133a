/*
 * Enters the level object types in the type registry through one function. Scene components go
 * through Component and shared data assets through Asset, so a new class needs the call that
 * matches its base. What can be authored on a type is listed in that class's own static Describe,
 * not here.
 */
#include "game/GameTypes.h"
#include "level_objects/BotController.h"
#include "level_objects/BotParticleContoller.h"
#include "level_objects/BrokenPlatform.h"
#include "level_objects/Button.h"
#include "level_objects/ButtonSettings.h"
#include "level_objects/ColliderController.h"
#include "level_objects/DeadZone.h"
#include "level_objects/DestroyAudio.h"
#include "level_objects/DestroyParticles.h"
#include "level_objects/FakeGravityDealer.h"
#include "level_objects/InteractiveObject.h"
#include "level_objects/JumpingPlatform.h"
#include "level_objects/LightTimeController.h"
#include "level_objects/LightTimeControllerData.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/ObjectSpawner.h"
#include "level_objects/ParticleDestroyer.h"
#include "level_objects/PlatformMoveState.h"
#include "level_objects/RandomForceAdder.h"
#include "level_objects/RobotSettings.h"
#include "level_objects/RotatingPlatform.h"
#include "level_objects/TransformSynchronizer.h"
#include "level_objects/WindZone.h"
#include "level_objects/WindZoneParticles.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterLevelObjectTypes(TypeRegistry& registry) {
    registry.Component<ColliderController>();
    registry.Component<InteractiveObject>();

    registry.Component<WindZone>();
    registry.Component<WindZoneParticles>();
    registry.Component<JumpingPlatform>();
    registry.Component<FakeGravityDealer>();
    registry.Component<RandomForceAdder>();
    registry.Component<ObjectSpawner>();

    registry.Component<MovingPlatform>();
    registry.Component<RotatingPlatform>();
    registry.Component<TransformSynchronizer>();
    registry.Component<BrokenPlatform>();
    // The base class PlatformState gets no entry of its own here; its isFinished field reaches
    // this type through the Base<PlatformState>() call in PlatformMoveState's Describe.
    registry.Asset<PlatformMoveState>();

    // The interface toolkit's button already goes by "Button" in content.
    registry.Component<Button>("FloorButton");
    registry.Asset<ButtonSettings>();

    registry.Asset<RobotSettings>();
    registry.Component<BotController>();
    registry.Component<BotParticleContoller>();

    // A controller only points at this asset, so several lights can share one curve and end colour
    // while each keeps its own elapsed time.
    registry.Asset<LightTimeControllerData>();
    registry.Component<LightTimeController>();
    registry.Component<ParticleDestroyer>();
    registry.Component<DestroyParticles>();
    registry.Component<DestroyAudio>();

    registry.Component<DeadZone>();
}

} // namespace rk
