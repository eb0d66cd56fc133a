#pragma once

#include "platform/core/Scene.h"

#include <algorithm>
#include <vector>

namespace rk {

class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

/// The drawable part of one scene: every active, enabled renderer, light, trail and particle
/// system, kept up to date by the components themselves (they join in OnEnable and leave in
/// OnDisable), so drawing never searches the scene. Exists in headless runs too.
class RenderScene : public SceneSystem {
public:
    /// The render scene of `scene`, or nullptr when the scene has none (no render module).
    static RenderScene* Of(const Scene& scene) { return scene.GetSystem<RenderScene>(); }

    /// The members of one kind, in the order they joined.
    template <class T>
    class List {
    public:
        /// Joins (once; adding a member again changes nothing).
        void Add(T* item) {
            if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
        }
        /// Leaves (nothing when not a member).
        void Remove(T* item) {
            auto it = std::find(items_.begin(), items_.end(), item);
            if (it != items_.end()) items_.erase(it);
        }
        /// The members now.
        const std::vector<T*>& Items() const { return items_; }

    private:
        std::vector<T*> items_;
    };

    List<MeshRenderer> renderers; ///< drawn in the opaque or transparent pass by their material
    List<Light> lights; ///< directional and point lights
    List<TrailRenderer> trails; ///< drawn after the opaque pass, blended
    List<ParticleSystem> particles; ///< drawn last in the scene, blended
};

} // namespace rk
