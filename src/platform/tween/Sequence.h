#pragma once

#include "platform/tween/Tween.h"

#include <functional>

namespace rk {

/// Handle to a sequence, made by TweenManager::NewSequence: tweens, intervals and callbacks
/// laid on one timeline that plays as one tween (delay, loops, ease, clock, callbacks).
///
/// Build it completely right after creating it, before the next TweenManager::Advance; a
/// started sequence refuses changes with a warning. A tween added to it leaves the manager's
/// own schedule and is driven by the sequence only; set the tween's own delay and loops before
/// adding it, since they fix its length on the timeline. Where one update passes several
/// entries, they run in the order of their start times (in the order added for equal times).
///
/// A callback runs each time the timeline passes its point: once per loop, also while a yoyo
/// loop plays backwards; a callback at the start runs at the start of each restarted loop.
/// With Restart loops, each loop replays the timeline from its start: every tween returns to
/// the start value it read when it first started (tweens read their start value once), so a
/// chain of moves that ends where it began loops seamlessly.
class Sequence final : public TweenOptions<Sequence> {
public:
    using TweenOptions::TweenOptions;

    /// Places `tween` at the end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Places `tween` at the start time of the last tween added (at 0 when none was).
    Sequence& Join(const Tween& tween);
    /// Places `tween` at `seconds` from the start, overlapping whatever lies there.
    Sequence& Insert(float seconds, const Tween& tween);
    /// Adds `seconds` of nothing at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds `seconds` of nothing at the start, moving everything placed so far later.
    Sequence& PrependInterval(float seconds);
    /// Runs `callback` when the timeline passes its end as it is now.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Runs `callback` when the timeline passes `seconds` from its start.
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

    /// Length of one loop of the timeline, in seconds.
    float Duration() const;
};

} // namespace rk
