/*
 * Carries a scene's objects and components through their life: joining the scene, activation, the
 * first start, the hooks of each frame, and destruction. A component that joins gets a slot in its
 * class's registry, which the searches read; once enabled it waits in the start queue, and after
 * starting it enters the lists of the frame hooks it has. Hooks may change the scene while a list
 * or queue is walked, so a leaving component's slot is nulled and the gaps are closed later.
 * Destroy requests are only queued, and RunEndOfFrame carries them out when their game time has
 * come.
 */
#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cassert>

namespace rk {

namespace {
// Entry h decides who goes into lists_[h], and Dispatch picks a list by the number of its
// ListedHook, so this order has to match that enum's.
constexpr Hook kListedHooks[kListedHookCount] = {Hook::Frame, Hook::PhysicsStep, Hook::LateFrame, Hook::DebugOverlay};
constexpr double kDueEpsilon = 1e-6;
// Below this many holes a class registry is not worth compacting.
constexpr size_t kFewHoles = 16;
} // namespace

// routines_ is built from *time_, so time_ has to stay declared before routines_ in the class:
// members are initialised in declaration order, whatever the order written here.
Scene::Scene(std::string name, int buildIndex, Services& services)
    : name_(std::move(name)),
      buildIndex_(buildIndex),
      services_(&services),
      time_(&services.GetTime()),
      random_(&services.GetRandom()),
      routines_(*time_) {}

Scene::~Scene() { Unload(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return Attach(std::make_unique<SceneObject>(std::move(name)), parent);
}

// The whole tree is registered before any hook runs, so an OnCreate can already find components
// deeper in its own tree. Under an inactive parent the tree is only registered; its hooks wait
// until it is activated.
SceneObject& Scene::Attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject& o = *object;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        o.parent_ = nullptr;
        roots_.push_back(std::move(object));
    }
    Register(o);
    const bool parentActive = parent ? parent->activeInHierarchy_ : true;
    if (o.activeSelf_ && parentActive) Activate(o);
    return o;
}

void Scene::AttachAll(std::vector<std::unique_ptr<SceneObject>> roots) {
    const size_t first = roots_.size();
    for (auto& r : roots) {
        r->parent_ = nullptr;
        Register(*r);
        roots_.push_back(std::move(r));
    }
    const size_t end = roots_.size();
    // The range ends at the roots passed in: a root that a hook attaches meanwhile was already
    // activated by its own Attach.
    for (size_t i = first; i < end && i < roots_.size(); ++i) {
        SceneObject& r = *roots_[i];
        if (r.activeSelf_ && !r.activeInHierarchy_ && !r.destroyed_) Activate(r);
    }
}

// The pose is written before Attach, so OnCreate and OnEnable already see the copy at its final
// place.
SceneObject& Scene::Instantiate(const ObjectTemplate& source, Vec3 position, Quat rotation) {
    std::unique_ptr<SceneObject> copy = source.Build();
    copy->localPosition_ = position;
    copy->localRotation_ = glm::normalize(rotation);
    copy->Touch();
    return Attach(std::move(copy));
}

void Scene::Destroy(SceneObject& object, float delay) {
    destroys_.push_back({Ref<SceneObject>(&object), {}, GetTime().GameTime() + std::max(0.0f, delay)});
}

void Scene::Destroy(Component& component, float delay) {
    destroys_.push_back({{}, Ref<Component>(&component), GetTime().GameTime() + std::max(0.0f, delay)});
}

// For "/A/B" the leading slash is dropped, "A" is compared with the root names and "B" is left to
// FindChild. Roots may share a name: when the first "A" has no such child, the search goes on to
// the next one. Inactive objects are found too.
SceneObject* Scene::FindObject(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name_ != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneSystem& Scene::AddSystem(std::unique_ptr<SceneSystem> system) {
    // A cached answer may be nullptr for the very type being added, so the answers are looked up
    // afresh.
    systemLookups_.clear();
    systems_.push_back(std::move(system));
    return *systems_.back();
}

bool Scene::Visible(const Component& c, FindInactive inactive) {
    if (c.destroyed_) return false;
    return inactive == FindInactive::Yes || c.owner_->ActiveInTree();
}

// A new query starts at classesVersion 0 while the scene's count starts at 1, so its first use
// always classifies. The returned reference survives later insertions, since unordered_map does
// not move its elements.
Scene::TypeQuery& Scene::Query(const std::type_info& type, bool (*matches)(Component*)) const {
    auto [it, added] = queries_.try_emplace(std::type_index(type));
    TypeQuery& query = it->second;
    if (added) query.matches = matches;
    if (query.classesVersion != classesVersion_) Classify(query);
    return query;
}

// Tests only registries without a verdict; a class never changes what it derives from, so a
// verdict holds even after its last instance leaves. An empty class is marked untested, which
// makes Enroll raise classesVersion_ when an instance arrives and brings the query back here.
void Scene::Classify(TypeQuery& query) const {
    query.verdicts.resize(registries_.size(), 0);
    for (size_t i = 0; i < registries_.size(); ++i) {
        if (query.verdicts[i] != 0) continue;
        const ClassRegistry& r = registries_[i];
        if (r.live == 0) {
            // No instance to test: the class gets its verdict once it has one again.
            r.untested = true;
            continue;
        }
        query.verdicts[i] = query.matches(r.slots[r.first]) ? 1 : -1;
        if (query.verdicts[i] > 0) query.registries.push_back(i);
    }
    query.cursors.resize(query.registries.size());
    query.classesVersion = classesVersion_;
}

Component* Scene::FindFirst(const TypeQuery& query, FindInactive inactive) const {
    Component* best = nullptr;
    for (size_t index : query.registries) {
        const ClassRegistry& r = registries_[index];
        for (size_t i = r.first; i < r.slots.size(); ++i) {
            Component* c = r.slots[i];
            if (!c) continue;
            // Slots are in load order, so nothing further on can beat the best match. With best at
            // 7 and this class holding 3 (inactive) and 9, the walk passes 3 and stops at 9.
            if (best && c->loadOrder_ > best->loadOrder_) break; // the rest of this class came later still
            if (Visible(*c, inactive)) {
                best = c;
                break;
            }
        }
    }
    return best;
}

void Scene::BeginMerge(TypeQuery& query) const {
    for (size_t k = 0; k < query.registries.size(); ++k) query.cursors[k] = registries_[query.registries[k]].first;
}

// Returns the lowest load order among the heads and advances only the winner's cursor; the other
// heads stay for the next call. Classes holding orders {2, 5} and {3} yield 2, 3, 5, then nullptr.
Component* Scene::NextInLoadOrder(TypeQuery& query, FindInactive inactive) const {
    // Each matching registry is in load order already: merge them by their heads.
    Component* next = nullptr;
    size_t from = 0;
    for (size_t k = 0; k < query.registries.size(); ++k) {
        const std::vector<Component*>& slots = registries_[query.registries[k]].slots;
        size_t& i = query.cursors[k];
        while (i < slots.size() && (!slots[i] || !Visible(*slots[i], inactive))) ++i;
        if (i < slots.size() && (!next || slots[i]->loadOrder_ < next->loadOrder_)) {
            next = slots[i];
            from = k;
        }
    }
    if (next) ++query.cursors[from];
    return next;
}

// Appending with an ever-growing load order keeps the slots sorted, which FindFirst and the merge
// rely on. The stored index stays valid because registries are never removed.
void Scene::Enroll(Component& c) {
    auto [it, added] = registryIndex_.try_emplace(c.type_->type, registries_.size());
    if (added) {
        registries_.emplace_back();
        ++classesVersion_;
    }
    ClassRegistry& r = registries_[it->second];
    if (r.untested) {
        r.untested = false;
        ++classesVersion_;
    }
    c.registryIndex_ = static_cast<std::uint32_t>(it->second);
    c.registrySlot_ = static_cast<std::uint32_t>(r.slots.size());
    c.loadOrder_ = nextLoadOrder_++;
    r.slots.push_back(&c);
    ++r.live;
}

// Nulls the slot and closes the gaps only when holes outnumber live entries and number at least
// 16: 40 slots with 24 holes shrink to 16, while 10 slots with 9 holes stay. Kept components get
// their new slot number, as their own removal depends on it.
void Scene::Unenroll(Component& c) {
    ClassRegistry& r = registries_[c.registryIndex_];
    assert(c.registrySlot_ < r.slots.size() && r.slots[c.registrySlot_] == &c && "a component left a registry it was not in");
    r.slots[c.registrySlot_] = nullptr;
    if (--r.live == 0) {
        r.slots.clear();
        r.first = 0;
        // Beyond this point a live entry remains, so the search for the new first slot is sure to
        // end.
        return;
    }
    while (!r.slots[r.first]) ++r.first;
    const size_t holes = r.slots.size() - r.live;
    if (holes <= r.live || holes < kFewHoles) return;
    size_t out = 0;
    for (Component* kept : r.slots) {
        if (!kept) continue;
        kept->registrySlot_ = static_cast<std::uint32_t>(out);
        r.slots[out++] = kept;
    }
    r.slots.resize(out);
    r.first = 0;
}

// The entry is nulled, not erased, because RunStarts may be walking the queue by index and the
// other components remember their slots.
void Scene::Unqueue(Component& c) {
    if (!c.startPending_) return;
    assert(c.startSlot_ < startQueue_.size() && startQueue_[c.startSlot_] == &c && "a pending start not in the queue");
    startQueue_[c.startSlot_] = nullptr;
    c.startPending_ = false;
}

// An object's own components enrol before those of its children, which gives the depth-first load
// order that the searches return.
void Scene::Register(SceneObject& object) {
    object.scene_ = this;
    ++objectCount_;
    for (auto& c : object.components_) Enroll(*c);
    for (auto& child : object.children_) Register(*child);
}

void Scene::Unregister(SceneObject& object) {
    for (auto& c : object.components_) {
        Unenroll(*c);
        Unqueue(*c);
    }
    --objectCount_;
    for (auto& child : object.children_) Unregister(*child);
}

void Scene::OnComponentAdded(Component& component) {
    Enroll(component);
    if (component.owner_->activeInHierarchy_) CreateAndEnable(component);
}

void Scene::OnObjectActivated(SceneObject& object) { Activate(object); }

void Scene::OnObjectDeactivated(SceneObject& object) { Deactivate(object, true); }

// The flag is set before the hooks, so a component added by one of them is created at once through
// OnComponentAdded. The loop then meets it again, and created_ and enabledCalled_ keep its hooks
// from running twice. A hook that deactivates the object ends both loops.
void Scene::Activate(SceneObject& object) {
    if (!object.activeSelf_ || object.activeInHierarchy_ || object.destroyed_) return;
    object.activeInHierarchy_ = true;
    // Index loops: hooks may add components or children while this runs.
    for (size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i) CreateAndEnable(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size() && object.activeInHierarchy_; ++i) Activate(*object.children_[i]);
}

void Scene::Deactivate(SceneObject& object, bool stopRoutines) {
    if (!object.activeInHierarchy_) return;
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabledCalled_) {
            // Cleared before OnDisable so that a nested disable finds nothing left to do.
            c.enabledCalled_ = false;
            Delist(c);
            c.OnDisable();
        }
        if (stopRoutines) routines_.StopAll(c);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) Deactivate(*object.children_[i], stopRoutines);
}

// OnCreate runs once, even for a disabled component. The conditions for enabling are read after
// it, since OnCreate may disable the component or deactivate its object.
void Scene::CreateAndEnable(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
    }
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy_ && !c.destroyed_) OnComponentEnabled(c);
}

// A component that has started goes straight back to the frame lists; another must pass through
// the start queue first, so OnFrame cannot precede OnStart. One disabled and enabled again while
// waiting keeps its old place.
void Scene::OnComponentEnabled(Component& c) {
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.enabledCalled_) return; // disabled again from its own OnEnable
    if (c.started_) Enlist(c);
    else if (!c.startPending_) {
        c.startPending_ = true;
        c.startSlot_ = static_cast<std::uint32_t>(startQueue_.size());
        startQueue_.push_back(&c);
    }
}

void Scene::OnComponentDisabled(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Delist(c);
    c.OnDisable();
}

void Scene::Enlist(Component& c) {
    for (int h = 0; h < kListedHookCount; ++h) {
        if (!HasHook(c.type_->hooks, kListedHooks[h]) || c.listSlot_[h] != -1) continue;
        c.listSlot_[h] = static_cast<int>(lists_[h].size());
        lists_[h].push_back(&c);
    }
}

// Leaves holes so that a running Dispatch keeps its positions: removing slot 2 outright would move
// slot 3 into it, and the pass would skip that component.
void Scene::Delist(Component& c) {
    for (int h = 0; h < kListedHookCount; ++h) {
        if (c.listSlot_[h] == -1) continue;
        lists_[h][c.listSlot_[h]] = nullptr;
        c.listSlot_[h] = -1;
        listHoles_ = true;
    }
}

void Scene::CompactLists() {
    if (!listHoles_) return;
    for (int h = 0; h < kListedHookCount; ++h) {
        // listHoles_ stays set here, so the outermost Dispatch or the end of the frame tries
        // again.
        if (dispatching_[h] > 0) return;
    }
    for (int h = 0; h < kListedHookCount; ++h) {
        auto& list = lists_[h];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[i]->listSlot_[h] = static_cast<int>(out);
            list[out++] = list[i];
        }
        list.resize(out);
    }
    listHoles_ = false;
}

size_t Scene::ListedCount(ListedHook hook) const {
    const auto& list = lists_[static_cast<int>(hook)];
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](Component* c) { return c != nullptr; }));
}

// dispatching_ is a counter, not a flag, so a pass nested in another does not let CompactLists
// move slots under the outer one.
template <class F>
void Scene::Dispatch(ListedHook hook, F&& call) {
    const int h = static_cast<int>(hook);
    ++dispatching_[h];
    auto& list = lists_[h];
    // Components enlisted during the pass (enabled or started meanwhile) wait for the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = list[i]) call(*c);
    }
    --dispatching_[h];
    CompactLists();
}

void Scene::RunStarts() {
    // Components queued while this runs (enabled by an OnStart) wait for the next frame's pass.
    const size_t count = startQueue_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* queued = startQueue_[i];
        if (!queued) continue; // destroyed while it waited
        Component& c = *queued;
        c.startPending_ = false;
        if (c.started_ || !c.IsActiveAndEnabled() || !c.enabledCalled_) continue;
        // Set before OnStart: a component that disables and enables itself in there is then
        // enlisted directly instead of being queued for a second start.
        c.started_ = true;
        if (HasHook(c.type_->hooks, Hook::Start)) c.OnStart();
        if (c.enabledCalled_ && c.IsActiveAndEnabled()) Enlist(c);
    }
    // Entries queued during the pass move to the front, so their slots are renumbered for Unqueue:
    // after a pass over 5, the one at slot 5 becomes slot 0.
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
    for (size_t i = 0; i < startQueue_.size(); ++i)
        if (startQueue_[i]) startQueue_[i]->startSlot_ = static_cast<std::uint32_t>(i);
}

void Scene::RunPhysicsStep(float dt) {
    Dispatch(ListedHook::PhysicsStep, [](Component& c) { c.OnPhysicsStep(); });
    for (auto& s : systems_) s->PhysicsStep(dt);
}

void Scene::RunAfterPhysicsSteps() {
    for (auto& s : systems_) s->AfterPhysicsSteps();
}

void Scene::RunFrame() {
    Dispatch(ListedHook::Frame, [](Component& c) { c.OnFrame(); });
    routines_.ResumeFrameWaits();
}

void Scene::RunLateFrame() {
    Dispatch(ListedHook::LateFrame, [](Component& c) { c.OnLateFrame(); });
}

void Scene::RunDebugOverlay() {
    Dispatch(ListedHook::DebugOverlay, [](Component& c) { c.OnDebugOverlay(); });
}

void Scene::RunEndOfFrame() {
    routines_.ResumeEndOfFrameWaits();
    const double now = GetTime().GameTime();
    // Index loop: an OnDestroy may request more destroys; due ones go in this same pass.
    size_t kept = 0;
    for (size_t i = 0; i < destroys_.size(); ++i) {
        // Taken by value, because an OnDestroy below may append to destroys_ and reallocate it.
        PendingDestroy entry = destroys_[i];
        if (!entry.object && !entry.component) continue; // already gone
        // The tolerance absorbs rounding in the game time: an entry due at 2.5 goes at 2.4999995
        // but is kept at 2.49. Kept entries slide forward over handled ones, as kept never exceeds
        // i.
        if (now + kDueEpsilon < entry.dueTime) {
            destroys_[kept++] = std::move(entry);
            continue;
        }
        if (SceneObject* o = entry.object.Get()) DestroyNow(*o);
        else if (Component* c = entry.component.Get()) DestroyNow(*c);
    }
    destroys_.resize(kept);
    CompactLists();
}

// Parents come before children. A component that was never created is marked destroyed without an
// OnDestroy, so OnDestroy always has an OnCreate before it.
void Scene::CallDestroyHooks(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        routines_.StopAll(c);
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        if (c.created_) c.OnDestroy();
    }
    for (size_t i = 0; i < object.children_.size(); ++i) CallDestroyHooks(*object.children_[i]);
}

// All OnDisable calls of the tree come first, then all OnDestroy calls, and only then is anything
// unregistered or freed, so the hooks still see the tree whole. The reference is dead on return.
void Scene::DestroyNow(SceneObject& object) {
    if (object.destroyed_) return;
    Deactivate(object, true);
    CallDestroyHooks(object);
    // Mark the whole tree so later requests for a child are ignored.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    // Has to precede the release: it reads the registry and queue slots stored in the components.
    Unregister(object);
    std::unique_ptr<SceneObject> owned = object.parent_ ? object.parent_->DetachChild(object) : DetachRoot(object);
    owned.reset();
}

void Scene::DestroyNow(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        Delist(c);
        c.OnDisable();
    }
    routines_.StopAll(c);
    c.destroyed_ = true;
    if (c.created_) c.OnDestroy();
    Unenroll(c);
    Unqueue(c);
    // OnDisable may have enabled the component again and so put it back in the lists, where its
    // pointer would outlive it.
    Delist(c);
    auto& comps = c.owner_->components_;
    comps.erase(std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; }));
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& object) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == &object) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    return nullptr;
}

// Only takes ownership: unlike Attach it neither registers nor activates the tree.
void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

// Every root is disabled before the first OnDestroy runs. The queues, lists and registries hold
// plain pointers or references to the objects, so they are emptied before roots_ frees them. A
// call from within a hook returns at once.
void Scene::Unload() {
    if (unloading_) return;
    unloading_ = true;
    for (auto& r : roots_) Deactivate(*r, true);
    for (auto& r : roots_) CallDestroyHooks(*r);
    startQueue_.clear();
    destroys_.clear();
    for (auto& list : lists_) list.clear();
    // The classes stay known (and the queries' verdicts on them); only their members go.
    for (ClassRegistry& r : registries_) {
        r.slots.clear();
        r.first = 0;
        r.live = 0;
    }
    roots_.clear();
    objectCount_ = 0;
    unloading_ = false;
}

void Destroy(SceneObject& object, float delay) {
    assert(object.GetScene() && "Destroy of an object that is not in a scene");
    object.GetScene()->Destroy(object, delay);
}

void Destroy(Component& component, float delay) { component.GetScene().Destroy(component, delay); }

} // namespace rk
