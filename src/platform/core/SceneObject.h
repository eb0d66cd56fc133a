#pragma once

#include "platform/core/Hooks.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class Component;
class Scene;

/// An object of a scene: a name, a tag, a layer, an active flag, a transform (local position,
/// rotation and scale under its parent), child objects and components. It belongs to its
/// parent, or to the scene when it is a root; Scene::Destroy removes it at the end of a frame.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    /// Exact, case-sensitive tag test.
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer index (see the layer list of the content).
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every parent active: only then do its components run.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Active itself and every parent active, judged by the flags alone: also true for an
    /// object of a scene being loaded whose creation calls have not run yet (searches use it).
    bool ActiveInTree() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (!o->activeSelf_) return false;
        return !destroyed_;
    }
    /// Activates or deactivates the object; components get OnCreate/OnEnable or OnDisable at
    /// once, and deactivation stops the routines of its components (and its children's).
    void SetActive(bool active);

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    /// World position and rotation, through the parent chain.
    Vec3 Position() const;
    Quat Rotation() const;
    /// Scale of the whole parent chain, per axis (no shear).
    Vec3 LossyScale() const;
    /// Position(), Rotation() and LossyScale() at once, in one walk of the parent chain.
    void WorldTransform(Vec3& position, Quat& rotation, Vec3& scale) const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetPositionAndRotation(Vec3 world, Quat rotation);
    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    /// Local point to world, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// Grows whenever this object's own transform is set (the physics layer uses it to tell
    /// code moves from its own writes).
    std::uint32_t TransformVersion() const { return transformVersion_; }

    SceneObject* Parent() const { return parent_; }
    /// Moves this object under `parent` (nullptr: the scene root), keeping its world pose
    /// when `keepWorldPose`.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t index) const { return *children_[index]; }
    /// A descendant by relative path ("Panel/Button"), or nullptr.
    SceneObject* FindChild(std::string_view path) const;
    /// "/Root/Child/Name" from the scene root.
    std::string Path() const;

    /// Adds a component made here; on an active object its OnCreate and OnEnable run now.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        AddComponent(std::move(c), ComponentTypeOf<T>());
        return ref;
    }
    /// Adds a component made elsewhere (the content loader).
    Component& AddComponent(std::unique_ptr<Component> component, const ComponentType& type);

    /// The first component of type T (or derived from it) on this object.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Every component of type T on this object, appended to `out`.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// The first T on this object or a descendant, depth first; inactive descendants only
    /// when `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInTree()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// The first T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_[index]; }

    /// The scene this object is in; nullptr while it is being built.
    Scene* GetScene() const { return scene_; }
    /// True once Destroy was requested for it or a parent and has taken effect or is due.
    bool IsDestroyed() const { return destroyed_; }

    /// Authored side (the loader): sets the active flag of an object not yet in a scene.
    void SetActiveSelfUnattached(bool active) { activeSelf_ = active; }
    /// Takes a child built outside a scene.
    SceneObject& AdoptChild(std::unique_ptr<SceneObject> child);

private:
    friend class Scene;
    friend class Component;

    void Touch() { ++transformVersion_; }
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);

    std::string name_;
    std::string tag_ = "Untagged";
    // The layer, the version and the parent side by side: the physics step reads them of
    // every object with a body or collider.
    int layer_ = 0;
    std::uint32_t transformVersion_ = 0;
    SceneObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1, 1, 1};
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace rk
