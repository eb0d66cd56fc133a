/*
 * Connects a component to its scene: time, random numbers, services, routines and delayed
 * destruction are all reached through the owner's scene, so the owner must have joined one first.
 * Enabling is the exception and works earlier, because it then only stores the flag.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <cassert>
#include <cxxabi.h>
#include <memory>

namespace rk {

Component::~Component() = default;

Scene& Component::GetScene() const {
    assert(owner_ && owner_->scene_ && "the component's object is not in a scene yet");
    return *owner_->scene_;
}

Services& Component::GetServices() const { return GetScene().GetServices(); }
const Time& Component::GetTime() const { return GetScene().GetTime(); }
Random& Component::GetRandom() const { return GetScene().GetRandom(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a component not yet created, or on an inactive object,
    // changes without any hook running. The scene is told only about changes to a live one.
    if (!owner_ || !owner_->scene_ || !owner_->activeInHierarchy_ || destroyed_ || !created_) return;
    if (enabled) owner_->scene_->OnComponentEnabled(*this);
    else owner_->scene_->OnComponentDisabled(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy_ && !destroyed_; }

RoutineHandle Component::StartRoutine(TimedRoutine routine) { return GetScene().Routines().Start(*this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& handle) { GetScene().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetScene().Routines().StopAll(*this); }

void Component::DestroySelf(float delay) { GetScene().Destroy(*this, delay); }

namespace detail {
std::string TypeNameOf(const std::type_info& info) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : info.name();
    const size_t colon = name.rfind("::");
    // Keeps what follows the last "::", so "rk::Collider" becomes "Collider".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
} // namespace detail

} // namespace rk
