#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Carries the ball with a moving platform: on a trigger volume that moves with the platform,
/// it adds its own movement since the previous frame to the position of the ball inside it
/// (the last ball that entered; none once a ball leaves). Only translation is carried.
///
/// The movement is measured from the position the trigger had before its first frame, so a
/// ball that starts inside is not thrown by the platform's offset from the world origin.
class TransformSynchronizer : public Component {
public:
    void OnStart() override; // takes the position the movement is measured from
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnFrame() override; // measures the movement and carries the ball

    /// The ball being carried, or none.
    SceneObject* PlayerTransform() const { return playerTransform.Get(); }
    /// Own movement during the last frame.
    Vec3 Delta() const { return delta; }

    static void Describe(TypeBuilder<TransformSynchronizer>& t);

private:
    Ref<SceneObject> playerTransform;
    Vec3 lastTrasnfrorm{0, 0, 0};
    Vec3 delta{0, 0, 0};
};

} // namespace rk
