#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>

namespace rk {

class Component;
class Collider;
struct ContactInfo;

/// The per-frame and physics hooks a component class overrides; dispatch only reaches a
/// component for the hooks in its mask, so an idle component costs nothing per frame.
enum class Hook : std::uint32_t {
    Start = 1u << 0,
    Frame = 1u << 1,
    PhysicsStep = 1u << 2,
    LateFrame = 1u << 3,
    DebugOverlay = 1u << 4,
    TriggerEnter = 1u << 5,
    TriggerExit = 1u << 6,
    Contact = 1u << 7,
    ContactEnd = 1u << 8,
};
using HookMask = std::uint32_t;

inline constexpr HookMask operator|(Hook a, Hook b) { return static_cast<HookMask>(a) | static_cast<HookMask>(b); }
inline constexpr bool HasHook(HookMask mask, Hook h) { return (mask & static_cast<HookMask>(h)) != 0; }

/// The hooks dispatched from per-scene lists (the others reach components through their object).
inline constexpr int kListedHookCount = 4; // Frame, PhysicsStep, LateFrame, DebugOverlay
enum class ListedHook : int { Frame = 0, PhysicsStep = 1, LateFrame = 2, DebugOverlay = 3 };

/// What the engine knows of a component class: its name in content files, its identity, and
/// the hooks it overrides (found at compile time by ComponentTypeOf).
struct ComponentType {
    std::string name;
    std::type_index type;
    HookMask hooks;
};

namespace detail {
template <class T>
constexpr HookMask HooksOf() {
    HookMask m = 0;
    // A member pointer to a hook keeps the class that declares it: when that class is not
    // Component, T (or a base of T between it and Component) overrides the hook.
    if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>) m |= static_cast<HookMask>(Hook::Start);
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) m |= static_cast<HookMask>(Hook::Frame);
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) m |= static_cast<HookMask>(Hook::PhysicsStep);
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) m |= static_cast<HookMask>(Hook::LateFrame);
    if constexpr (!std::is_same_v<decltype(&T::OnDebugOverlay), void (Component::*)()>) m |= static_cast<HookMask>(Hook::DebugOverlay);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
        m |= static_cast<HookMask>(Hook::TriggerEnter);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
        m |= static_cast<HookMask>(Hook::TriggerExit);
    if constexpr (!std::is_same_v<decltype(&T::OnContact), void (Component::*)(const ContactInfo&)>)
        m |= static_cast<HookMask>(Hook::Contact);
    if constexpr (!std::is_same_v<decltype(&T::OnContactEnd), void (Component::*)(const ContactInfo&)>)
        m |= static_cast<HookMask>(Hook::ContactEnd);
    return m;
}
std::string TypeNameOf(const std::type_info& info);
} // namespace detail

/// The descriptor of component class T. Content files use the registered name (set by the
/// type registry); until then the demangled class name without namespace serves.
template <class T>
const ComponentType& ComponentTypeOf() {
    static ComponentType type{detail::TypeNameOf(typeid(T)), std::type_index(typeid(T)), detail::HooksOf<T>()};
    return type;
}

} // namespace rk
