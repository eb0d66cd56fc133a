#pragma once

#include <memory>
#include <type_traits>

namespace rk {

/// Shared liveness record of an engine object: references read it to learn whether their
/// target still exists.
struct Anchor {
    bool alive = true;
};

/// Base of everything a `Ref` may point to (scene objects, components, data assets).
/// Its destructor marks the anchor dead, so every reference to it reads empty afterwards.
class Object {
public:
    Object() : anchor_(std::make_shared<Anchor>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { anchor_->alive = false; }

    const std::shared_ptr<Anchor>& GetAnchor() const { return anchor_; }

private:
    std::shared_ptr<Anchor> anchor_;
};

/// A non-owning reference that outlives a call. It reads empty (`!ref`, `Get() == nullptr`)
/// once its target has been destroyed, so "a missing target, none or a destroyed one" is one test.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// From a live target; T must derive from Object, or pass the anchor of the object that
    /// implements T explicitly.
    Ref(T* target) : ptr_(target) {
        if (target) {
            if constexpr (std::is_base_of_v<Object, T>) anchor_ = target->GetAnchor();
            else anchor_ = dynamic_cast<const Object&>(*target).GetAnchor();
        }
    }
    Ref(T& target) : Ref(&target) {}
    Ref(T* target, std::shared_ptr<Anchor> anchor) : ptr_(target), anchor_(std::move(anchor)) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Get()), anchor_(other.Get() ? other.AnchorOf() : nullptr) {}

    /// The target, or nullptr once it is destroyed (or when none was set).
    T* Get() const { return anchor_ && anchor_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Same target (two empty references are equal; a destroyed target equals empty).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

    const std::shared_ptr<Anchor>& AnchorOf() const { return anchor_; }
    void Reset() {
        ptr_ = nullptr;
        anchor_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Anchor> anchor_;
};

} // namespace rk
