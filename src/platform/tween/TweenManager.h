#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace rk {

struct TweenRecord;

/// A value type a tween can carry: float, Vec3, Rgba (each channel) or Quat (spherical).
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec3> || std::same_as<T, Rgba> || std::same_as<T, Quat>;

/// The value type a getter returns.
template <class Get>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<Get&>>;

/// Runs every tween and sequence, once per frame when the engine calls Advance (after the
/// frame updates and routines, before the late updates). One thread; no global instance: the
/// engine owns one and components reach it through the engine.
///
/// Everything may be done from inside a tween's callbacks during Advance: create tweens (they
/// first update at the next Advance), kill or complete any tween, the running one included,
/// kill a target's tweens. Records live in a pool of fixed blocks with a free list, so running
/// tweens cost no allocation per frame.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// A tween of the property that `get` reads and `set` writes (T is what `get` returns),
    /// to `end` over `duration` seconds (0: it lands on `end` at its first update). It plays at
    /// once with the default ease, one loop, the default clock, no target: chain the options.
    template <class Get, class Set>
    requires TweenValue<TweenValueOf<Get>> && std::invocable<Set&, TweenValueOf<Get>>
        Tween To(Get get, Set set, std::type_identity_t<TweenValueOf<Get>> end, float duration) {
        using T = TweenValueOf<Get>;
        return Make(std::function<T()>(std::move(get)), std::function<void(T)>(std::move(set)), end, duration);
    }

    /// A timer that runs `callback` (as its OnComplete) after `seconds` on its clock.
    Tween DelayedCall(float seconds, std::function<void()> callback);

    /// An empty sequence, playing at once; build it before the next Advance.
    Sequence NewSequence();

    /// Moves every playing tween by its clock's delta time: game time (scaled) or real time.
    /// Must not be called from a tween callback.
    void Advance(float gameDeltaTime, float realDeltaTime);

    /// Kills every tween and sequence whose target is `target` (OnKill runs while the target
    /// lives), and silences tweens with that target inside other sequences. Returns how many
    /// tweens and sequences were killed.
    int KillTarget(const std::shared_ptr<Anchor>& target);
    /// KillTarget for the anchor of `target`.
    int KillTarget(const Object& target) { return KillTarget(target.GetAnchor()); }
    /// Kills every tween and sequence (OnKill runs where the target lives).
    void KillAll();

    /// The clock of tweens created from now on that set none (Game unless changed).
    void SetDefaultClock(TweenClock clock) { defaultClock_ = clock; }
    /// The clock new tweens take when they set none.
    TweenClock DefaultClock() const { return defaultClock_; }

    /// Tweens and sequences alive at the top level (not counting tweens inside sequences).
    int Count() const;

private:
    friend class TweenHandle;
    friend class Sequence;

    enum class Place : std::uint8_t { Append = 0, Join = 1, Insert = 2 };

    Tween Make(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween Make(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
    Tween Make(std::function<Rgba()> get, std::function<void(Rgba)> set, Rgba end, float duration);
    Tween Make(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration);

    TweenRecord& Slot(std::uint32_t index) const;
    /// The live record of `id`, or nullptr.
    TweenRecord* Resolve(TweenId id) const;
    /// A live top-level record of `id`, or nullptr with a warning naming `operation` when the
    /// tween belongs to a sequence.
    TweenRecord* ResolveControl(TweenId id, const char* operation) const;
    std::uint32_t NewRecord(bool sequence, double duration);
    TweenId IdOf(std::uint32_t index) const;
    void Release(std::uint32_t index);
    void Compact();

    void Step(std::uint32_t index, double to);
    void GotoTween(std::uint32_t index, double to, bool nested);
    void GotoSequence(std::uint32_t index, double to);
    void Span(std::uint32_t index, std::int64_t loop, double from, double to, bool includeStart);
    void Passage(std::uint32_t index, double from, double to, bool includeStart);
    void Rewind(TweenRecord& sequence);
    double EndTime(const TweenRecord& r) const;
    void Finish(std::uint32_t index);
    void KillRecord(std::uint32_t index, bool callbacks);

    void CompleteHandle(TweenId id);
    void KillHandle(TweenId id, bool complete);
    void AddToSequence(TweenId sequence, TweenId tween, Place place, double seconds);
    void AddCallback(TweenId sequence, bool append, double seconds, std::function<void()> callback);
    void AddInterval(TweenId sequence, bool prepend, double seconds);
    /// The live sequence of `id` that has not started yet, or nullptr with a warning.
    TweenRecord* Buildable(TweenId id, const char* operation);

    struct Block;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::uint32_t freeHead_ = kNone;
    std::vector<std::uint32_t> active_;
    TweenClock defaultClock_ = TweenClock::Game;
    bool advancing_ = false;

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
};

} // namespace rk
