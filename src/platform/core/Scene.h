#pragma once

#include "platform/core/Component.h"
#include "platform/core/Hooks.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TimedRoutine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rk {

class Random;
class Services;
class Time;

/// Whether a search also returns components of inactive objects.
enum class FindInactive : int { No = 0, Yes = 1 };

/// Builds copies of an authored object tree (a template) outside any scene, fields and
/// references set, no hook called yet.
class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    virtual const std::string& TemplateName() const = 0;
    /// A new detached copy; Scene::Instantiate puts it into the scene.
    virtual std::unique_ptr<SceneObject> Build() const = 0;
};

/// A per-scene engine system (the physics world, the render scene) that the frame loop calls
/// at its fixed points. Systems outlive every object of their scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// After the components' OnPhysicsStep: advance the simulation by `dt` and raise notices.
    virtual void PhysicsStep(float dt) { (void)dt; }
    /// After the last physics step of a frame (even a frame that ran none), before the frame
    /// updates: sets interpolated poses.
    virtual void AfterPhysicsSteps() {}
};

/// The live objects of one loaded scene, the per-class registries used to find components,
/// and the dispatch of hooks in the engine's frame order. One thread: nothing is locked.
class Scene {
public:
    /// A scene run by the engine whose services are `services` (they outlive the scene).
    Scene(std::string name, int buildIndex, Services& services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene's name in the scene list ("Level0") and its index there (-1 when built in code).
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    /// The services of the engine that runs the scene: the one route from its components to
    /// time, input, the store, tweens, audio and the rest.
    Services& GetServices() const { return *services_; }
    bool HasServices() const { return services_ != nullptr; }
    Time& GetTime() const { return *time_; }
    Random& GetRandom() const { return *random_; }

    /// Creates an active object now (under `parent`, or at the root).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Puts a detached object tree into the scene under `parent` (nullptr: root) and runs
    /// its creation if it is active.
    SceneObject& Attach(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
    /// Loader side: attaches many roots, registering all of them before any creation call, so
    /// components may find each other in OnCreate.
    void AttachAll(std::vector<std::unique_ptr<SceneObject>> roots);
    /// A copy of `source` at the root, at `position` and `rotation`; its components get
    /// OnCreate and OnEnable now and OnStart at the start of the next frame.
    SceneObject& Instantiate(const ObjectTemplate& source, Vec3 position, Quat rotation);

    /// Destroys `object` and its children (or one component) at the end of the frame in which
    /// `delay` seconds of game time have passed; OnDisable then OnDestroy run then.
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);

    size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(size_t index) const { return *roots_[index]; }
    /// An object by path from the root ("/A/B" or "A/B"), or nullptr.
    SceneObject* FindObject(std::string_view path) const;

    /// The first component of type T in load order; with FindInactive::No only on objects active
    /// in the hierarchy. T is a component class (matching it and every class derived from it)
    /// or an interface that component classes implement. Load order is the order in which
    /// components joined the scene: a loaded scene's in file order (each object's components,
    /// then its children's), later ones as they are attached, instantiated or added, whatever
    /// their classes. Costs one look-up plus one step per concrete class that matches, apart
    /// from skipping earlier matches that are inactive; allocation-free after the first
    /// query for T and the first component of each class.
    template <class T>
    T* Find(FindInactive inactive = FindInactive::No) const {
        return CastTo<T>(FindFirst(Query(typeid(T), &Matches<T>), inactive));
    }
    /// Every component of type T (or derived, or implementing T), appended to `out` in load
    /// order; allocation-free when `out` has room.
    template <class T>
    void FindAll(std::vector<T*>& out, FindInactive inactive = FindInactive::No) const {
        TypeQuery& query = Query(typeid(T), &Matches<T>);
        BeginMerge(query);
        while (Component* c = NextInLoadOrder(query, inactive)) out.push_back(CastTo<T>(c));
    }
    template <class T>
    std::vector<T*> FindAll(FindInactive inactive = FindInactive::No) const {
        std::vector<T*> out;
        FindAll(out, inactive);
        return out;
    }

    /// The engine system of type T of this scene, or nullptr. Each type's answer is kept until
    /// a system is added (components ask every frame).
    template <class T>
    T* GetSystem() const {
        const std::type_index type(typeid(T));
        for (const auto& [known, system] : systemLookups_)
            if (known == type) return static_cast<T*>(system);
        T* found = nullptr;
        for (const auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        systemLookups_.emplace_back(type, found);
        return found;
    }
    SceneSystem& AddSystem(std::unique_ptr<SceneSystem> system);

    /// Routines of this scene's components.
    RoutineScheduler& Routines() { return routines_; }

    // The frame, step by step (the Engine calls these in its order).
    /// OnStart of every enabled component that has not started yet.
    void RunStarts();
    /// One physics step: every OnPhysicsStep, then the systems' simulation step.
    void RunPhysicsStep(float dt);
    /// The systems' work after the frame's physics steps.
    void RunAfterPhysicsSteps();
    /// OnFrame of every active, enabled component; then the due routine waits.
    void RunFrame();
    /// OnLateFrame of every active, enabled component.
    void RunLateFrame();
    /// The debug overlay pass.
    void RunDebugOverlay();
    /// End-of-frame routine waits, then the destroys that are due.
    void RunEndOfFrame();
    /// Destroys every object now (OnDisable, OnDestroy), as when the scene is replaced.
    void Unload();

    /// Number of live objects and components (diagnostics, benchmarks).
    size_t ObjectCount() const { return objectCount_; }
    size_t ListedCount(ListedHook hook) const;

    // Called by SceneObject and Component.
    void OnObjectActivated(SceneObject& object);
    void OnObjectDeactivated(SceneObject& object);
    void OnComponentAdded(Component& component);
    void OnComponentEnabled(Component& component);
    void OnComponentDisabled(Component& component);

private:
    friend class SceneObject;
    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double dueTime;
    };

    /// The components of one concrete class, in load order. A component that leaves keeps its
    /// slot as a hole until the holes outnumber the live entries, so leaving costs O(1)
    /// amortised and the order stays.
    struct ClassRegistry {
        std::vector<Component*> slots;
        size_t first = 0; ///< no live entry before this slot
        size_t live = 0;
        mutable bool untested = false; ///< a query met it empty and could not tell whether it matches
    };
    /// What a type asked of Find or FindAll matches: the registries of the classes that are
    /// it, derive from it or implement it. Classes are tested once each, on a live instance.
    struct TypeQuery {
        bool (*matches)(Component*) = nullptr;
        std::vector<signed char> verdicts; ///< per registry: 1 matches, -1 does not, 0 not tested yet
        std::vector<size_t> registries; ///< indices of the matching registries
        std::vector<size_t> cursors; ///< FindAll's position in each of them
        std::uint64_t classesVersion = 0;
    };

    template <class T>
    static bool Matches(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }
    template <class T>
    static T* CastTo(Component* c) {
        if (!c) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }
    static bool Visible(const Component& c, FindInactive inactive);
    TypeQuery& Query(const std::type_info& type, bool (*matches)(Component*)) const;
    void Classify(TypeQuery& query) const;
    Component* FindFirst(const TypeQuery& query, FindInactive inactive) const;
    void BeginMerge(TypeQuery& query) const;
    Component* NextInLoadOrder(TypeQuery& query, FindInactive inactive) const;
    void Enroll(Component& component);
    void Unenroll(Component& component);
    void Unqueue(Component& component);
    void Register(SceneObject& object);
    void Unregister(SceneObject& object);
    void Activate(SceneObject& object);
    void Deactivate(SceneObject& object, bool stopRoutines);
    void CreateAndEnable(Component& component);
    void Enlist(Component& component);
    void Delist(Component& component);
    template <class F>
    void Dispatch(ListedHook hook, F&& call);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void CallDestroyHooks(SceneObject& object);
    void CompactLists();
    std::unique_ptr<SceneObject> DetachRoot(SceneObject& object);
    void AdoptRoot(std::unique_ptr<SceneObject> object);

    std::string name_;
    int buildIndex_;
    Services* services_;
    Time* time_;
    Random* random_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    mutable std::vector<std::pair<std::type_index, void*>> systemLookups_; ///< GetSystem's answers
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<ClassRegistry> registries_; ///< in order of each class's first component
    std::unordered_map<std::type_index, size_t> registryIndex_; ///< concrete class -> its registry
    mutable std::unordered_map<std::type_index, TypeQuery> queries_;
    std::uint64_t classesVersion_ = 1; ///< grows when a query's verdicts may be incomplete
    std::uint64_t nextLoadOrder_ = 0;
    std::array<std::vector<Component*>, kListedHookCount> lists_;
    std::array<int, kListedHookCount> dispatching_{};
    bool listHoles_ = false;
    std::vector<Component*> startQueue_;
    std::vector<PendingDestroy> destroys_;
    size_t objectCount_ = 0;
    bool unloading_ = false;
};

/// Destroys an object (or a component) of its scene at the end of the frame, after `delay`.
void Destroy(SceneObject& object, float delay = 0);
void Destroy(Component& component, float delay = 0);

} // namespace rk
