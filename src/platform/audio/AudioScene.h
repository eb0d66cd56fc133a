#pragma once

#include "platform/core/Scene.h"

#include <vector>

namespace rk {

class AudioSource;
class Mixer;

/// The audio side of one scene: gives its AudioSources the mixer and, once per frame before
/// the mix, places the enabled 3D ones relative to the scene's AudioListener.
class AudioScene : public SceneSystem {
public:
    /// The audio system of `scene`, playing into `mixer` (which outlives the scene).
    AudioScene(Scene& scene, Mixer& mixer);

    /// The mixer the scene's sources play into.
    Mixer& GetMixer() const { return mixer_; }
    /// Sets the gains of every enabled source with a spatial blend above 0.
    void UpdateSpatial();

    /// Source side: enabled sources join, disabled ones leave.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

private:
    Scene& scene_;
    Mixer& mixer_;
    std::vector<AudioSource*> sources_;
};

} // namespace rk
