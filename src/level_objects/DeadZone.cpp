/*
 * Sorts each entering object by its components, ball first, then robot, then the rest; the early
 * returns give it exactly one reaction.
 */
#include "level_objects/DeadZone.h"

#include "ball/Ball.h"
#include "level_objects/BotController.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void DeadZone::OnTriggerEnter(Collider& other) {
    SceneObject& object = other.Owner();
    if (object.GetComponent<Ball>()) {
        OnPlayerEnter.Raise();
        return;
    }
    if (BotController* robot = object.GetComponent<BotController>()) {
        // Zero is enough, since GetDamage ignores the amount, and the direct call also works
        // before the robot is armed.
        robot->GetDamage(0);
        return;
    }
    Destroy(object, 1.0f);
}

void DeadZone::Describe(TypeBuilder<DeadZone>& t) { (void)t; }

} // namespace rk
