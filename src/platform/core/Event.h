#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rk {

namespace detail {
/// Listener storage shared by an event and its subscriptions. Removal during a raise leaves a
/// hole that is compacted once no raise is running, so listeners may unsubscribe themselves.
struct ListenerSetBase {
    virtual ~ListenerSetBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
} // namespace detail

/// Ends a subscription when destroyed (or on Reset), so a subscriber that goes away is never
/// called again. Keep it as a member of the subscriber.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ListenerSetBase> set, std::uint64_t id) : set_(std::move(set)), id_(id) {}
    Subscription(Subscription&& other) noexcept : set_(std::move(other.set_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            set_ = std::move(other.set_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Unsubscribes now; safe to call twice and after the event is gone.
    void Reset() {
        if (auto set = set_.lock(); set && id_ != 0) set->Remove(id_);
        set_.reset();
        id_ = 0;
    }
    bool Active() const { return id_ != 0 && !set_.expired(); }

private:
    std::weak_ptr<detail::ListenerSetBase> set_;
    std::uint64_t id_ = 0;
};

/// An event for code subscribers. Listeners run in subscription order; one added during a
/// raise is first called at the next raise; one removed during a raise is not called again.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : set_(std::make_shared<Set>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Subscribes `handler`; it stays subscribed while the returned Subscription lives.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++set_->nextId;
        set_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
        return Subscription(set_, id);
    }

    /// Calls every current listener with `args`.
    void Raise(Args... args) {
        std::shared_ptr<Set> keep = set_; // a listener may destroy the event's owner
        ++keep->raising;
        const size_t count = keep->entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = *keep->entries[i]; // stable: entries are boxed, so additions may grow the list
            if (e.id != 0) e.handler(args...);
        }
        if (--keep->raising == 0 && keep->holes) keep->Compact();
    }

    /// True when at least one listener is subscribed.
    bool HasSubscribers() const {
        for (const auto& e : set_->entries)
            if (e->id != 0) return true;
        return false;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    struct Set : detail::ListenerSetBase {
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t nextId = 0;
        int raising = 0;
        bool holes = false;
        void Remove(std::uint64_t id) override {
            for (auto& e : entries) {
                if (e->id != id) continue;
                e->id = 0;
                if (raising == 0) Compact();
                else holes = true;
                return;
            }
        }
        void Compact() {
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
            holes = false;
        }
    };
    std::shared_ptr<Set> set_;
};

} // namespace rk
