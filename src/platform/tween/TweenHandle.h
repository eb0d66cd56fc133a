#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace rk {

class TweenManager;

/// A tween's slot in its manager and the generation of that slot: a handle whose generation no
/// longer matches reads inactive, even once the slot holds another tween. Generation 0 is none.
struct TweenId {
    std::uint32_t index = 0; ///< slot in the manager's pool
    std::uint32_t generation = 0; ///< use count of that slot when the tween was made
    bool operator==(const TweenId&) const = default;
};

/// How a looping tween starts each loop after the first.
enum class LoopType : std::uint8_t {
    /// Jumps back to its start state and plays forward again.
    Restart = 0,
    /// Plays back to its start state, then forward again, alternately.
    Yoyo = 1,
};

/// Which delta time drives a tween.
enum class TweenClock : std::uint8_t {
    /// Game time: scaled by the time scale, stopped at scale 0.
    Game = 0,
    /// Real time (capped per frame like the game's), unaffected by the time scale.
    Real = 1,
};

/// A value handle to a tween or sequence of a TweenManager: cheap to copy, safe to keep after
/// the tween ended (it then reads inactive and every operation does nothing). A default handle
/// refers to nothing. It must not be used after its manager is destroyed.
///
/// A tween added to a sequence is driven by that sequence only: Kill, Complete, Pause and Play
/// on it are refused with a warning; control the sequence instead.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* manager, TweenId id) : manager_(manager), id_(id) {}

    /// Ends the tween now. With `complete`, it first jumps to its end state (as Complete);
    /// otherwise it stays where it is. OnKill runs (unless its target is already destroyed).
    void Kill(bool complete = false);
    /// Jumps to the end state (for endless loops: the end of the current loop), runs the
    /// sequence callbacks not yet run, then OnComplete and OnKill; the tween is then over.
    /// Called from the tween's own callbacks, it takes effect when the callback's update ends.
    void Complete();
    /// Stops the tween's clock; it keeps its state until Play.
    void Pause();
    /// Restarts a paused tween's clock (tweens play from creation; this undoes Pause).
    void Play();

    /// True from creation until the tween completes or is killed.
    bool IsActive() const;
    /// True while active and not paused (a tween in a sequence: while its sequence plays).
    bool IsPlaying() const;
    /// Seconds played, the delay excluded, all loops included; 0 once inactive.
    float Elapsed() const;

    /// The slot and generation this handle names (stays the same after the tween ends).
    TweenId Id() const { return id_; }
    /// The manager that runs the tween, or nullptr for a default handle.
    TweenManager* Manager() const { return manager_; }

protected:
    void ApplyEase(Ease ease);
    void ApplyDelay(float seconds);
    void ApplyLoops(int count, LoopType type);
    void ApplyClock(TweenClock clock);
    void ApplyTarget(std::shared_ptr<Anchor> anchor);
    void ApplyOnComplete(std::function<void()> callback);
    void ApplyOnKill(std::function<void()> callback);
    void ApplyOnUpdate(std::function<void()> callback);

private:
    TweenManager* manager_ = nullptr;
    TweenId id_;
};

/// The options every tween and sequence takes, as calls that chain. Set them right after
/// creation: a tween starts at the next TweenManager::Advance. On an inactive handle they do
/// nothing.
template <class Self>
class TweenOptions : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    /// Shape of the progress (tweens default to kDefaultEase; sequences to Linear). On a
    /// sequence it reshapes the time of the whole sequence, children and callbacks alike.
    Self& SetEase(Ease ease) {
        ApplyEase(ease);
        return Me();
    }
    /// Seconds on its clock before it starts; its start value is read when the delay is over.
    /// Played once, before the first loop.
    Self& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return Me();
    }
    /// Number of plays (1 by default; 0 counts as 1; -1 or any negative count loops forever).
    /// Completion, and OnComplete, come after the last loop; an endless tween never completes
    /// by itself. Inside a sequence an endless tween plays one loop.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        ApplyLoops(count, type);
        return Me();
    }
    /// Game or real time (default: the manager's default clock when the tween was created).
    /// Ignored for a tween inside a sequence, which follows its sequence's clock.
    Self& SetClock(TweenClock clock) {
        ApplyClock(clock);
        return Me();
    }
    /// Ties the tween to an object: once the object is destroyed the tween is killed at its
    /// next update, before its setter, and none of its callbacks runs again (OnKill neither),
    /// since callbacks usually reach the object. Give every tween whose setter or callbacks
    /// reach an object that object as target. An empty reference sets no target.
    Self& SetTarget(const Object& target) {
        ApplyTarget(target.GetAnchor());
        return Me();
    }
    template <class T>
    Self& SetTarget(const Ref<T>& target) {
        ApplyTarget(target.AnchorOf());
        return Me();
    }
    Self& SetTarget(std::shared_ptr<Anchor> anchor) {
        ApplyTarget(std::move(anchor));
        return Me();
    }
    /// Runs once when the tween ends by reaching its end (or by Complete), before OnKill.
    /// A tween inside a sequence runs it each time its sequence plays past the tween's end.
    Self& OnComplete(std::function<void()> callback) {
        ApplyOnComplete(std::move(callback));
        return Me();
    }
    /// Runs once when the tween ends for any reason but the destruction of its target: after
    /// OnComplete, or on Kill, KillTarget or KillAll. Tweens of a sequence run it when their
    /// sequence ends, before the sequence's own.
    Self& OnKill(std::function<void()> callback) {
        ApplyOnKill(std::move(callback));
        return Me();
    }
    /// Runs after every update that applied a new state (not while delayed, paused or stopped).
    Self& OnUpdate(std::function<void()> callback) {
        ApplyOnUpdate(std::move(callback));
        return Me();
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

} // namespace rk
