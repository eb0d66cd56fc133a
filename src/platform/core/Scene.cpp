#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cassert>

namespace rk {

namespace {
constexpr Hook kListedHooks[kListedHookCount] = {Hook::Frame, Hook::PhysicsStep, Hook::LateFrame, Hook::DebugOverlay};
constexpr double kDueEpsilon = 1e-6;
} // namespace

Scene::Scene(std::string name, int buildIndex, SceneContext context)
    : name_(std::move(name)), buildIndex_(buildIndex), context_(context), routines_(*context.time) {
    assert(context.time && context.random && "a scene needs the engine's time and random numbers");
}

Scene::~Scene() { Unload(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return Attach(std::make_unique<SceneObject>(std::move(name)), parent);
}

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
    for (size_t i = first; i < end && i < roots_.size(); ++i) {
        SceneObject& r = *roots_[i];
        if (r.activeSelf_ && !r.activeInHierarchy_ && !r.destroyed_) Activate(r);
    }
}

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
    systems_.push_back(std::move(system));
    return *systems_.back();
}

bool Scene::Visible(const Component& c, FindInactive inactive) {
    if (c.destroyed_) return false;
    return inactive == FindInactive::Yes || c.owner_->ActiveInTree();
}

const std::vector<Component*>* Scene::Registry(const std::type_info& type) const {
    auto it = registries_.find(std::type_index(type));
    return it == registries_.end() ? nullptr : &it->second;
}

void Scene::Register(SceneObject& object) {
    object.scene_ = this;
    ++objectCount_;
    for (auto& c : object.components_) registries_[c->type_->type].push_back(c.get());
    for (auto& child : object.children_) Register(*child);
}

void Scene::Unregister(SceneObject& object) {
    for (auto& c : object.components_) {
        auto& list = registries_[c->type_->type];
        list.erase(std::remove(list.begin(), list.end(), c.get()), list.end());
        if (c->startPending_) std::erase(startQueue_, c.get());
    }
    --objectCount_;
    for (auto& child : object.children_) Unregister(*child);
}

void Scene::OnComponentAdded(Component& component) {
    registries_[component.type_->type].push_back(&component);
    if (component.owner_->activeInHierarchy_) CreateAndEnable(component);
}

void Scene::OnObjectActivated(SceneObject& object) { Activate(object); }

void Scene::OnObjectDeactivated(SceneObject& object) { Deactivate(object, true); }

void Scene::Activate(SceneObject& object) {
    if (!object.activeSelf_ || object.activeInHierarchy_ || object.destroyed_) return;
    object.activeInHierarchy_ = true;
    // Index loops: hooks may add components or children while this runs.
    for (size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i)
        CreateAndEnable(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size() && object.activeInHierarchy_; ++i)
        Activate(*object.children_[i]);
}

void Scene::Deactivate(SceneObject& object, bool stopRoutines) {
    if (!object.activeInHierarchy_) return;
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            Delist(c);
            c.OnDisable();
        }
        if (stopRoutines) routines_.StopAll(c);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) Deactivate(*object.children_[i], stopRoutines);
}

void Scene::CreateAndEnable(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
    }
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy_ && !c.destroyed_) OnComponentEnabled(c);
}

void Scene::OnComponentEnabled(Component& c) {
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.enabledCalled_) return; // disabled again from its own OnEnable
    if (c.started_) Enlist(c);
    else if (!c.startPending_) {
        c.startPending_ = true;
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
    startBatch_.swap(startQueue_);
    for (size_t i = 0; i < startBatch_.size(); ++i) {
        Component& c = *startBatch_[i];
        c.startPending_ = false;
        if (c.started_ || !c.IsActiveAndEnabled() || !c.enabledCalled_) continue;
        c.started_ = true;
        if (HasHook(c.type_->hooks, Hook::Start)) c.OnStart();
        if (c.enabledCalled_ && c.IsActiveAndEnabled()) Enlist(c);
    }
    startBatch_.clear();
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

void Scene::RunLateFrame() { Dispatch(ListedHook::LateFrame, [](Component& c) { c.OnLateFrame(); }); }

void Scene::RunDebugOverlay() { Dispatch(ListedHook::DebugOverlay, [](Component& c) { c.OnDebugOverlay(); }); }

void Scene::RunEndOfFrame() {
    routines_.ResumeEndOfFrameWaits();
    const double now = GetTime().GameTime();
    // Index loop: an OnDestroy may request more destroys; due ones go in this same pass.
    size_t kept = 0;
    for (size_t i = 0; i < destroys_.size(); ++i) {
        PendingDestroy entry = destroys_[i];
        if (!entry.object && !entry.component) continue; // already gone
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
    auto& list = registries_[c.type_->type];
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (c.startPending_) std::erase(startQueue_, &c);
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

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

void Scene::Unload() {
    if (unloading_) return;
    unloading_ = true;
    for (auto& r : roots_) Deactivate(*r, true);
    for (auto& r : roots_) CallDestroyHooks(*r);
    startQueue_.clear();
    destroys_.clear();
    for (auto& list : lists_) list.clear();
    registries_.clear();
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
