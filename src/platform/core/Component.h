#pragma once

#include "platform/core/Hooks.h"
#include "platform/core/Ref.h"
#include "platform/core/TimedRoutine.h"

#include <array>
#include <cstdint>

namespace rk {

class Scene;
class Services;
class SceneObject;
class Time;
class Random;

/// Behaviour attached to one SceneObject. The engine calls its hooks at fixed moments of the
/// frame (one thread, see Engine): override only the hooks you need; a component with no
/// per-frame hook costs nothing per frame.
///
/// Order of the lifecycle hooks of one component:
///  - OnCreate: once, when its object is first active in the hierarchy (at scene load for
///    objects active then; when an inactive object is activated later; inside AddComponent or
///    Instantiate on an active object). Authored fields and references are set by then.
///    All OnCreate calls of a freshly loaded scene run before any OnStart of it.
///  - OnEnable: after OnCreate when enabled, and at every later enabling or activation.
///  - OnStart: once, before the first physics step or frame call the component receives
///    (at the start of the next frame after it was enabled).
///  - OnPhysicsStep: every physics step (0.02 s of game time) while active and enabled.
///  - OnFrame: every frame while active and enabled; then routines resume.
///  - OnLateFrame: every frame after all OnFrame calls, routines and tweens.
///  - OnTriggerEnter/OnTriggerExit, OnContact/OnContactEnd: after the physics step in which a
///    collider of this object began or stopped touching another; once per pair.
///  - OnDisable: when disabled, deactivated, or before OnDestroy while enabled.
///  - OnDestroy: once, when destroyed (at the end of a frame), if OnCreate ran.
///  - OnDebugOverlay: in the debug overlay pass, while active and enabled.
/// Structural changes made in a hook (instantiate, destroy, activate) are safe: destroys
/// take effect at the end of the frame.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnContact(const ContactInfo& contact) { (void)contact; }
    virtual void OnContactEnd(const ContactInfo& contact) { (void)contact; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnDebugOverlay() {}

    /// The object this component is attached to.
    SceneObject& Owner() const { return *owner_; }
    /// The scene of its object (valid once the object is in a scene).
    Scene& GetScene() const;
    /// The services of the engine that runs the scene (time, input, store, tweens, audio...).
    Services& GetServices() const;
    /// The engine's game time.
    const Time& GetTime() const;
    Random& GetRandom() const;

    /// The authored enabled flag.
    bool Enabled() const { return enabled_; }
    /// Enables or disables the component: OnEnable / OnDisable run at once when its object
    /// is active in the hierarchy. Disabling does not stop its routines.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy: it receives per-frame hooks.
    bool IsActiveAndEnabled() const;

    /// Shortcut for Owner().GetComponent<T>().
    template <class T>
    T* GetComponent() const;

    /// Starts a routine owned by this component; it runs now up to its first wait.
    RoutineHandle StartRoutine(TimedRoutine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    /// The class descriptor this component was created with.
    const ComponentType& Type() const { return *type_; }
    /// Destroys this component at the end of the frame (after `delay` seconds of game time).
    void DestroySelf(float delay = 0);

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; ///< OnEnable ran and no OnDisable since
    bool startPending_ = false;
    bool destroyed_ = false;
    std::array<int, kListedHookCount> listSlot_{-1, -1, -1, -1};
    std::uint64_t loadOrder_ = 0; ///< when it joined its scene, counted across all classes
    std::uint32_t registryIndex_ = 0; ///< its class's registry in the scene, and its slot there
    std::uint32_t registrySlot_ = 0;
    std::uint32_t startSlot_ = 0; ///< its place in the scene's start queue while startPending_
};

} // namespace rk

#include "platform/core/SceneObject.h"

namespace rk {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
} // namespace rk
