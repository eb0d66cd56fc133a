#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rk {

class ObjectRemap;

/// Identifies a code listener of a WiredEvent, for removing it later.
using ListenerId = std::uint64_t;

/// An event whose listeners are authored in scene data (a target, a method, an optional fixed
/// argument) and may also be added by code. Listeners run in the order they were added,
/// authored ones first; a listener whose target has been destroyed is skipped.
template <class... Args>
class WiredEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// An authored listener: `invoke` calls the bound method on the target behind `target`.
    struct AuthoredListener {
        std::shared_ptr<Anchor> target;
        std::string description; ///< "<target path> <Method>", for diagnostics
        Handler invoke;
        Object* receiver = nullptr; ///< the object `target` belongs to
        /// The same call on another receiver, for a copy of the authored objects; references in
        /// a fixed argument are carried over by `remap`. Unset: a copy keeps the listener as it is.
        std::function<Handler(Object& receiver, const ObjectRemap& remap)> rebind;
    };

    /// Adds a listener that lives until removed.
    ListenerId AddListener(Handler handler) { return Add(nullptr, nullptr, {}, std::move(handler)); }

    /// Adds `owner->method` as a listener; skipped once `owner` is destroyed, removable by
    /// RemoveListener(owner, method).
    template <class T>
    ListenerId AddListener(T* owner, void (T::*method)(Args...)) {
        return Add(owner->GetAnchor(), owner, MethodKey(method), [owner, method](Args... args) { (owner->*method)(args...); });
    }

    /// Removes the listener added under `id`.
    void RemoveListener(ListenerId id) {
        for (auto& l : code_)
            if (l->id == id) l->id = 0;
        CompactIfIdle();
    }

    /// Removes every copy of `owner->method` added with AddListener(owner, method).
    template <class T>
    void RemoveListener(T* owner, void (T::*method)(Args...)) {
        const std::string key = MethodKey(method);
        for (auto& l : code_)
            if (l->owner == owner && l->method == key) l->id = 0;
        CompactIfIdle();
    }

    /// Removes the code listeners (authored ones stay, as in scene data).
    void RemoveAllListeners() {
        for (auto& l : code_) l->id = 0;
        CompactIfIdle();
    }

    /// Calls the authored listeners, then the code listeners present when the call began.
    void Invoke(Args... args) {
        ++invoking_;
        for (size_t i = 0; i < authored_.size(); ++i) {
            const AuthoredListener& l = authored_[i];
            if (l.target && l.target->alive) l.invoke(args...);
        }
        const size_t count = code_.size();
        for (size_t i = 0; i < count; ++i) {
            CodeListener& l = *code_[i]; // boxed: listeners added meanwhile do not move it
            if (l.id == 0 || (l.anchor && !l.anchor->alive)) continue;
            l.handler(args...);
        }
        --invoking_;
        CompactIfIdle();
    }

    /// Number of listeners, authored and code, whose target is still alive.
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& l : authored_) n += l.target && l.target->alive;
        for (const auto& l : code_) n += l->id != 0 && (!l->anchor || l->anchor->alive);
        return n;
    }

    /// Loader side: adds an authored listener.
    void AddAuthored(AuthoredListener listener) { authored_.push_back(std::move(listener)); }
    const std::vector<AuthoredListener>& Authored() const { return authored_; }

private:
    struct CodeListener {
        ListenerId id;
        std::shared_ptr<Anchor> anchor;
        const void* owner;
        std::string method;
        Handler handler;
    };

    template <class M>
    static std::string MethodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    ListenerId Add(std::shared_ptr<Anchor> anchor, const void* owner, std::string method, Handler handler) {
        const ListenerId id = ++nextId_;
        code_.push_back(std::make_unique<CodeListener>(CodeListener{id, std::move(anchor), owner, std::move(method), std::move(handler)}));
        return id;
    }

    void CompactIfIdle() {
        if (invoking_ == 0) std::erase_if(code_, [](const std::unique_ptr<CodeListener>& l) { return l->id == 0; });
    }

    std::vector<AuthoredListener> authored_;
    std::vector<std::unique_ptr<CodeListener>> code_;
    ListenerId nextId_ = 0;
    int invoking_ = 0;
};

/// Typed variants that carry one argument to their listeners.
using WiredBoolEvent = WiredEvent<bool>;
using WiredIntEvent = WiredEvent<int>;
using WiredFloatEvent = WiredEvent<float>;
using WiredStringEvent = WiredEvent<const std::string&>;

} // namespace rk
