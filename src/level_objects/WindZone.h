#pragma once

#include "level_objects/IPlayerEnterable.h"
#include "level_objects/IPlayerExitable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

#include <vector>

namespace rk {

class Body;

/// Blows on every body inside it, every frame, with the continuous force
/// forceVector × mass × Δt × 72, divided by distance^distancePow from forceCenter when one is
/// set. Bodies join when they enter while the wind is enabled and leave when they exit;
/// switching the wind off only stops new bodies from joining.
///
/// A body closer than kMinDistance to forceCenter is pushed as if it were kMinDistance away,
/// so a body on the centre gets a large but finite push. A body destroyed while inside is
/// dropped from the set at the next frame and never touched again.
class WindZone : public Component, public IPlayerEnterable, public IPlayerExitable {
public:
    /// The distance below which the push stops growing.
    static constexpr float kMinDistance = 0.1f;

    Ref<SceneObject> forceCenter; ///< source point of the wind; none: no weakening with distance
    Vec3 forceVector{0, 0, 0}; ///< direction and strength of the wind, world axes
    float distancePow = 1; ///< exponent of the weakening with distance
    bool forceEnabled = true; ///< whether newly entering bodies are taken in

    /// Called with the new value at every SetForceEnabled.
    Event<bool> OnForceEnabledChange;

    void OnFrame() override; // pushes every body of the set

    /// Takes the collider's object's Body into the set, when the wind is enabled.
    void OnPlayerEnter(Collider& other) override;
    /// Drops the collider's object's Body from the set, enabled or not.
    void OnPlayerExit(Collider& other) override;
    /// Sets forceEnabled, then tells OnForceEnabledChange.
    void SetForceEnabled(bool value);
    bool ForceEnabled() const { return forceEnabled; }

    /// The bodies being blown now (destroyed ones may linger until the next frame).
    const std::vector<Ref<Body>>& RigidbodiesEntered() const { return rigidbodiesEntered; }

    void OnDebugOverlay() override; // the force direction, when level shapes are shown

    static void Describe(TypeBuilder<WindZone>& t);

private:
    std::vector<Ref<Body>> rigidbodiesEntered;
};

} // namespace rk
