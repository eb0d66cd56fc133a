/*
 * Pushes the ball once on entry, then stays disarmed until a delay after the ball leaves has run
 * out. The forceEnabled flag links the two handlers: entry clears it, and exit starts a Rearm wait
 * only while it is clear. Several exits may leave several waits running, and pending_ holds their
 * handles by ticket so that the first to finish can cancel the rest.
 */
#include "level_objects/JumpingPlatform.h"

#include "ball/Ball.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void JumpingPlatform::OnPlayerEnter(Collider& other) {
    if (!forceEnabled || !other.Owner().GetComponent<Ball>()) return;
    if (forceCenter) {
        if (Body* body = other.Owner().GetComponent<Body>()) body->AddForce(forceVector);
    }
    // Disarms even when forceCenter is off and no force was applied.
    forceEnabled = false;
}

void JumpingPlatform::OnPlayerExit(Collider& other) {
    if (forceEnabled || !other.Owner().GetComponent<Ball>()) return;
    const std::uint64_t ticket = ++nextTicket_;
    RoutineHandle handle = StartRoutine(Rearm(ticket));
    // A routine that has already finished is not stored, so it leaves no stale entry behind.
    if (handle.Running()) pending_.emplace_back(ticket, std::move(handle));
}

TimedRoutine JumpingPlatform::Rearm(std::uint64_t ticket) {
    co_await WaitSeconds{forceEnabledDelay};
    // The first wait to end re-arms the pad; the others are cancelled.
    auto pending = std::move(pending_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly before new waits
    // are added.
    pending_.clear();
    // The routine's own ticket is skipped, so it does not stop itself before setting the flag.
    for (auto& [other, handle] : pending)
        if (other != ticket) StopRoutine(handle);
    forceEnabled = true;
}

void JumpingPlatform::Describe(TypeBuilder<JumpingPlatform>& t) {
    t.Field("forceCenter", &JumpingPlatform::forceCenter)
        .Field("forceVector", &JumpingPlatform::forceVector)
        .Field("forceEnabledDelay", &JumpingPlatform::forceEnabledDelay)
        .Min(0)
        .Field("forceEnabled", &JumpingPlatform::forceEnabled)
        .Method("OnPlayerEnter", &JumpingPlatform::OnPlayerEnter)
        .Method("OnPlayerExit", &JumpingPlatform::OnPlayerExit);
}

} // namespace rk
