#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rk {

class BallViewData;
class Material;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
template <class T>
class TypeBuilder;

/// The look the player bought for the ball: its material, the start colour of its two
/// particle systems and its trail's colour. Restored from the store at creation, so every
/// ball that carries one (the market's display ball among them) wears the last choice, and
/// saved whole whenever it changes.
class BallView : public Component {
public:
    BallViewData* data = nullptr; ///< authored: every material the ball can wear
    Ref<ParticleSystem> move; ///< authored: the particles while rolling
    Ref<ParticleSystem> hit; ///< authored: the particles at impacts

    /// Takes the renderer on its object and the first trail on or below it, then restores
    /// the saved look. A saved material that is no longer in `data` leaves the authored one
    /// (and logs a line); no saved material selects the first of `data`.
    void OnCreate() override;

    /// Wears `material` (the renderer takes its own copy) and saves the look.
    void SetBallMaterial(const Material& material);
    /// Sets the start colour of both particle systems; saves the look when `save`.
    void SetParticlesColor(Rgba color, bool save);
    /// Gives the trail `color`, fading in from the ball, opaque halfway, fading out at its
    /// end (the colour's own alpha is not used), and saves the look.
    void SetTrail(Rgba color);

    static void Describe(TypeBuilder<BallView>& t);

private:
    void LoadData();
    void SaveData();

    Ref<MeshRenderer> ball_;
    Ref<TrailRenderer> trail_;
};

} // namespace rk
