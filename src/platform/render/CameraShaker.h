#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

/// Shakes the view of the scene's camera. One instance serves a scene: put one on the camera's
/// object and ask Of(scene) for it. Each ShakeOnce starts a shake that fades
/// in, then at once fades out, and ends by itself; shakes running at the same time add up.
/// The offsets move and turn the drawn view only, never the camera's object, so code that
/// moves the camera is not disturbed. They follow game time (a paused game holds still).
class CameraShaker : public Component {
public:
    Vec3 positionInfluence{0.15f, 0.15f, 0.15f}; ///< world units of offset per unit of magnitude, per axis
    Vec3 rotationInfluence{1, 1, 1}; ///< degrees of turn per unit of magnitude, about x, y, z

    /// The scene's shaker: its first enabled camera shaker on an active object, or nullptr.
    static CameraShaker* Of(const Scene& scene);

    /// Starts one shake: `magnitude` its strength, `roughness` how fast it moves (noise
    /// cycles per second), `fadeInTime` and `fadeOutTime` in seconds (0: at once).
    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);

    /// The view's offset now, in the camera's own axes (world units).
    Vec3 PositionOffset() const { return positionOffset_; }
    /// The view's turn now, degrees about the camera's x, y and z axes.
    Vec3 RotationOffset() const { return rotationOffset_; }
    /// Shakes still running.
    size_t ActiveShakeCount() const { return shakes_.size(); }

    /// Advances every shake by `dt` seconds and recomputes the offsets (the engine calls it
    /// after every frame's updates with the frame's game time).
    void Advance(float dt);

    void OnCreate() override; // seeds the shakes' noise from the engine's seed
    void OnLateFrame() override; // Advance with the frame's game time

    static void Describe(TypeBuilder<CameraShaker>& t);

private:
    struct Shake {
        float magnitude = 0, roughness = 0, fadeInTime = 0, fadeOutTime = 0;
        float fade = 0; ///< 0..1, the share of the magnitude in force
        bool fadingIn = true;
        float tick = 0; ///< position along the noise
        Vec3 seed{0, 0, 0}; ///< where on the noise each axis reads
    };

    std::vector<Shake> shakes_;
    Random random_;
    Vec3 positionOffset_{0, 0, 0};
    Vec3 rotationOffset_{0, 0, 0};
};

} // namespace rk
