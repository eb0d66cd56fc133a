#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/tween/Sequence.h"

namespace rk {

/// Travels back and forth between two markers forever: at creation it is placed on
/// startPoint, then a looping tween sequence moves its object to endPoint's position and back,
/// `duration` seconds each way with an in-out quadratic ease, in game time. The marker
/// positions are read once. Without both markers the platform stays where it is.
///
/// The tween sets the object's position directly; give the platform a collider without a
/// Body (or a kinematic one) whose motion the simulation sees as teleports, and a
/// TransformSynchronizer trigger to carry the ball.
class MovingPlatform : public Component {
public:
    Ref<SceneObject> startPoint; ///< one end of the path
    Ref<SceneObject> endPoint; ///< the other end
    float duration = 5; ///< seconds of one leg

    void OnCreate() override; // places the platform and starts the loop
    void OnDestroy() override; // ends the loop

    static void Describe(TypeBuilder<MovingPlatform>& t);

private:
    Sequence loop_;
};

} // namespace rk
