/*
 * Keeps the ball moving with this object: trigger entry and exit choose the ball, and OnFrame adds
 * this object's position change to it.
 */
#include "level_objects/TransformSynchronizer.h"

#include "ball/Ball.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void TransformSynchronizer::OnStart() { lastTrasnfrorm = Owner().Position(); }

void TransformSynchronizer::OnTriggerEnter(Collider& other) {
    if (other.Owner().GetComponent<Ball>()) playerTransform = Ref<SceneObject>(&other.Owner());
}

void TransformSynchronizer::OnTriggerExit(Collider& other) {
    if (other.Owner().GetComponent<Ball>()) playerTransform.Reset();
}

void TransformSynchronizer::OnFrame() {
    const Vec3 position = Owner().Position();
    delta = position - lastTrasnfrorm;
    // Updated even with no ball inside, so a ball that enters later gets one frame's movement, not
    // the whole path since the start.
    lastTrasnfrorm = position;
    // Adding a difference keeps the ball's own motion: a platform going from x = 2 to 2.5 takes a
    // ball at 3 to 3.5.
    if (SceneObject* ball = playerTransform.Get(); ball && !ball->IsDestroyed()) ball->SetPosition(ball->Position() + delta);
}

void TransformSynchronizer::Describe(TypeBuilder<TransformSynchronizer>& t) { (void)t; }

} // namespace rk
