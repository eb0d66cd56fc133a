/*
 * Gathers copy requests and carries them out in one batch in AfterPhysicsSteps.
 */
#include "level_objects/LeaveBehindQueue.h"

namespace rk {

LeaveBehindQueue& LeaveBehindQueue::Of(Scene& scene) {
    if (auto* queue = scene.GetSystem<LeaveBehindQueue>()) return *queue;
    return static_cast<LeaveBehindQueue&>(scene.AddSystem(std::make_unique<LeaveBehindQueue>(scene)));
}

void LeaveBehindQueue::Request(const ObjectTemplate& source, Vec3 position) { pending_.push_back({&source, position}); }

void LeaveBehindQueue::AfterPhysicsSteps() {
    if (pending_.empty()) return;
    // Swapping first sends a request made while a copy is being created into the emptied pending_,
    // so the loop never walks a growing vector.
    copying_.swap(pending_);
    for (const Entry& e : copying_) scene_.Instantiate(*e.source, e.position, IdentityQuat());
    copying_.clear();
}

} // namespace rk
