/*
 * Implements a platform state that its driver steps through Init, Enter and then repeated Update
 * calls until isFinished is set.
 */
#include "level_objects/PlatformMoveState.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"

#include <algorithm>
#include <cassert>

namespace rk {

void PlatformMoveState::Init(const std::vector<Object*>& params) {
    Object* first = params.empty() ? nullptr : params.front();
    auto* platform = dynamic_cast<SceneObject*>(first);
    // Where asserts are compiled out, a parameter of the wrong type leaves the platform empty and
    // Update does nothing.
    assert((!first || platform) && "a move state's first parameter must be a scene object");
    movingPlatform = Ref<SceneObject>(platform);
}

void PlatformMoveState::Enter() { isFinished = false; }

void PlatformMoveState::Update() {
    SceneObject* platform = movingPlatform.Get();
    SceneObject* goal = target.Get();
    if (!platform || !goal) return;
    const Vec3 from = platform->Position();
    const Vec3 to = goal->Position();
    const float d = glm::distance(from, to);
    // Finishing does not end the update: the step below is still taken, and later calls keep
    // moving the platform.
    if (d < minDistance) Exit();
    // The step is turned into a fraction of the remaining way: with d = 10, moveSpeed 2 and a
    // divisor setting of 4, 2 / 40 = 0.05, which moves 0.5 units.
    const float divisor = d * dependenceSpeedByDistance;
    // On the target (a distance of 0) any forward step lands there.
    currentSpeed = divisor != 0 ? moveSpeed / divisor : (moveSpeed > 0 ? 1.0f : 0.0f);
    platform->SetPosition(glm::mix(from, to, std::clamp(currentSpeed, 0.0f, 1.0f)));
}

void PlatformMoveState::Exit() { isFinished = true; }

void PlatformMoveState::Describe(TypeBuilder<PlatformMoveState>& t) {
    t.Base<PlatformState>()
        .Field("moveSpeed", &PlatformMoveState::moveSpeed)
        .Field("minDistance", &PlatformMoveState::minDistance)
        .Field("dependenceSpeedByDistance", &PlatformMoveState::dependenceSpeedByDistance);
}

} // namespace rk
