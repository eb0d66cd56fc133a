#pragma once

#include "level_objects/IPlayerEnterable.h"
#include "level_objects/IPlayerExitable.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace rk {

/// A pad that throws the ball once: an armed pad gives the entering ball the continuous force
/// forceVector (only when forceCenter is set) and disarms; forceEnabledDelay seconds of game
/// time after the ball first leaves it again, it re-arms. Other bodies are ignored.
class JumpingPlatform : public Component, public IPlayerEnterable, public IPlayerExitable {
public:
    Ref<SceneObject> forceCenter; ///< the pad pushes only while this is set (its place is unused)
    Vec3 forceVector{0, 0, 0}; ///< the push, world axes
    float forceEnabledDelay = 1; ///< seconds between the ball leaving and the pad re-arming
    bool forceEnabled = false; ///< the pad is armed

    /// A ball entering an armed pad is pushed (with forceCenter set) and the pad disarms.
    void OnPlayerEnter(Collider& other) override;
    /// A ball leaving a disarmed pad starts the re-arm wait.
    void OnPlayerExit(Collider& other) override;

    static void Describe(TypeBuilder<JumpingPlatform>& t);

private:
    TimedRoutine Rearm(std::uint64_t ticket);
    std::vector<std::pair<std::uint64_t, RoutineHandle>> pending_;
    std::uint64_t nextTicket_ = 0;
};

} // namespace rk
