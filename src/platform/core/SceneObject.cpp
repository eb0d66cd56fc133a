/*
 * Links objects into a tree where each one owns its children and components, and works out world
 * transforms on demand: nothing is cached, so a world read walks up through parent_. World setters
 * convert into the parent's space and then use the local setters, which raise transformVersion_.
 * SetActive and SetParent tell the Scene when the effective active state changes; they read
 * activeInHierarchy_ but do not write it. Outside a scene, trees are put together with AdoptChild
 * and AddComponent, and no notifications are sent.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <cassert>

namespace rk {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// The explicit clears fix the order: left to the language, members die in reverse order of
// declaration, which would take components_ before children_.
SceneObject::~SceneObject() {
    // Children first, then components, so nothing outlives its owner.
    children_.clear();
    components_.clear();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!scene_ || destroyed_) return;
    // Under an inactive parent the effective state is inactive either way, so the flag is recorded
    // and the scene hears nothing.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if (!parentActive) return;
    if (active) scene_->OnObjectActivated(*this);
    else scene_->OnObjectDeactivated(*this);
}

void SceneObject::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}

void SceneObject::SetLocalRotation(Quat r) {
    localRotation_ = glm::normalize(r);
    Touch();
}

void SceneObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

Vec3 SceneObject::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void SceneObject::WorldTransform(Vec3& position, Quat& rotation, Vec3& scale) const {
    if (!parent_) {
        position = localPosition_;
        rotation = localRotation_;
        scale = localScale_;
        return;
    }
    // With an unrotated parent at (10, 0, 0) of scale 2, a local position of (1, 0, 0) comes out
    // at (12, 0, 0).
    Vec3 parentPosition;
    Quat parentRotation;
    Vec3 parentScale;
    parent_->WorldTransform(parentPosition, parentRotation, parentScale);
    // As Position(), Rotation() and LossyScale() work them out.
    position = parentPosition + parentRotation * (parentScale * localPosition_);
    rotation = parentRotation * localRotation_;
    scale = parentScale * localScale_;
}

Quat SceneObject::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

Vec3 SceneObject::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void SceneObject::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

void SceneObject::SetRotation(Quat world) { SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world); }

void SceneObject::SetPositionAndRotation(Vec3 world, Quat rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    WorldTransform(position, rotation, scale);
    return position + rotation * (scale * local);
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    WorldTransform(position, rotation, scale);
    // Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis of zero
    // scale cannot be inverted and yields 0 instead of a division by zero.
    const Vec3 local = glm::inverse(rotation) * (world - position);
    return {scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0, scale.z != 0 ? local.z / scale.z : 0};
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_) assert(p != this && "an object cannot become its own descendant");
    // Read before detaching, because DetachChild clears parent_ and the world pose depends on it.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const bool wasActive = activeInHierarchy_;

    // Holds ownership between the two parents; without it the object would be destroyed on leaving
    // the old list.
    std::unique_ptr<SceneObject> self;
    if (parent_) self = parent_->DetachChild(*this);
    else if (scene_) self = scene_->DetachRoot(*this);
    assert(self && "SetParent on an object that nobody owns");
    parent_ = parent;
    if (parent) parent->children_.push_back(std::move(self));
    else scene_->AdoptRoot(std::move(self));

    // Only position and rotation are restored. The local scale stays, so an object of scale 1
    // leaving a parent of scale 2 for the root shrinks from 2 to 1.
    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    if (!scene_ || destroyed_) return;
    const bool nowActive = activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    if (nowActive && !wasActive) scene_->OnObjectActivated(*this);
    else if (!nowActive && wasActive) scene_->OnObjectDeactivated(*this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    // An empty path returns this object. For "Panel/Button" the first round matches "Panel" and
    // leaves "Button". The first child with a matching name is taken, with no return to later
    // siblings of the same name.
    const SceneObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const { return (parent_ ? parent_->Path() : std::string()) + "/" + name_; }

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, const ComponentType& type) {
    Component& c = *component;
    // Owner and type are set before the scene is told, so its handler sees a complete component.
    c.owner_ = this;
    c.type_ = &type;
    components_.push_back(std::move(component));
    if (scene_) scene_->OnComponentAdded(c);
    return c;
}

SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    assert(!scene_ && "use Scene::Attach to add a child to an object of a scene");
    SceneObject& c = *child;
    c.parent_ = this;
    children_.push_back(std::move(child));
    return c;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == &child) {
            // Moved out before the erase, which would otherwise delete the child.
            std::unique_ptr<SceneObject> owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            return owned;
        }
    return nullptr;
}

} // namespace rk
