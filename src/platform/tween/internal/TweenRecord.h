#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

namespace rk {

/// No slot: a top-level tween's parent, a callback entry's child.
inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

/// The value side of a tween: where it reads and writes, and the two ends of its way.
template <class T>
struct TweenTrack {
    std::function<T()> get;
    std::function<void(T)> set;
    T from{};
    T to{};
};

/// A timer has no value (monostate); the others tween one property.
using TweenTrackVariant = std::variant<std::monostate, TweenTrack<float>, TweenTrack<Vec3>, TweenTrack<Rgba>, TweenTrack<Quat>>;

/// One place on a sequence's timeline: a tween (child) or a callback.
struct SequenceEntry {
    double start = 0;
    double length = 0;
    std::uint32_t child = kNoSlot;
    std::function<void()> callback;
};

enum class SlotState : std::uint8_t { Free = 0, Live = 1, Dead = 2 };

/// The manager's storage for one tween or sequence. Addresses are stable (the pool grows by
/// blocks), so a record stays valid while its callbacks create other tweens; a dead record is
/// released only after the Advance that saw it die.
struct TweenRecord {
    SlotState state = SlotState::Free;
    bool isSequence = false;
    bool started = false; ///< delay over, start values read
    bool paused = false;
    bool atStart = true; ///< the next update includes the start point (callbacks at it run)
    bool busy = false; ///< inside its own update: Complete is deferred
    bool completeRequested = false;
    bool silenced = false; ///< a sequence's child whose target died: skipped
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    TweenClock clock = TweenClock::Game;
    int loops = 1; ///< plays; negative: endless
    std::uint32_t generation = 1;
    std::uint32_t parent = kNoSlot; ///< the sequence that drives it
    std::uint32_t nextFree = kNoSlot;
    double delay = 0;
    double duration = 0; ///< one loop; a sequence's timeline length
    double time = 0; ///< seconds on its clock since it began, delay included
    double lastTweenStart = 0; ///< a sequence's Join point
    std::shared_ptr<Anchor> target;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<void()> onUpdate;
    TweenTrackVariant track;
    std::vector<SequenceEntry> entries;

    bool Endless() const { return loops < 0; }
    /// Seconds of play after the delay (infinite when endless).
    double PlayLength() const { return Endless() ? std::numeric_limits<double>::infinity() : duration * loops; }
    bool TargetAlive() const { return !target || target->alive; }
};

} // namespace rk
