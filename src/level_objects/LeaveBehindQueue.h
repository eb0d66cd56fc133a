#pragma once

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

#include <vector>

namespace rk {

/// The effects that destroyed objects leave behind in one scene: each request made while an
/// object is destroyed is copied into the scene at the start of the next frame's updates
/// (after its physics steps). Unloading the scene discards the queue with the scene, so an
/// unload leaves nothing behind and never adds objects to a scene being torn down.
class LeaveBehindQueue : public SceneSystem {
public:
    /// The queue of `scene`, made on first use.
    static LeaveBehindQueue& Of(Scene& scene);

    /// Asks for a copy of `source` at `position`, unrotated.
    void Request(const ObjectTemplate& source, Vec3 position);
    /// Requests not yet copied.
    size_t Pending() const { return pending_.size(); }

    void AfterPhysicsSteps() override; // makes the copies

    explicit LeaveBehindQueue(Scene& scene) : scene_(scene) {}

private:
    struct Entry {
        const ObjectTemplate* source;
        Vec3 position;
    };
    Scene& scene_;
    std::vector<Entry> pending_;
    std::vector<Entry> copying_;
};

} // namespace rk
