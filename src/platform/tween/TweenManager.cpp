/*
 * Keeps tweens and sequences in pooled records, which handles name by slot and generation, and
 * runs them from a list of active slots. Advance moves each running record along its clock through
 * Step, and GotoTween or GotoSequence turns the new time into setter calls and callbacks. A
 * sequence cuts its move into loops (Span) and then into the entries passed (Passage), which drive
 * its children through GotoTween. Ending a record only marks it dead, so callbacks may kill or
 * create tweens during a pass; Compact frees the dead ones afterwards.
 */
#include "platform/tween/TweenManager.h"

#include "TweenRecord.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>

namespace rk {
namespace {

constexpr std::uint32_t kBlockSize = 256;
/// Loop ends closer than this (seconds) count as reached: sums of frame times drift.
constexpr double kSnap = 1e-9;

float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Interpolate(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Rgba Interpolate(const Rgba& a, const Rgba& b, float t) {
    return {Interpolate(a.r, b.r, t), Interpolate(a.g, b.g, t), Interpolate(a.b, b.b, t), Interpolate(a.a, b.a, t)};
}
// Normalizing removes the rounding drift of slerp, so the setter gets a unit rotation.
Quat Interpolate(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

/// The loop that play time `p` lies in: a loop's end belongs to it, so the end of the last
/// loop stays in the last loop.
std::int64_t LoopOf(const TweenRecord& r, double p) {
    if (p <= 0 || r.duration <= 0) return 0;
    // With duration 2, time 4 gives ceil(2) - 1 = loop 1, still at its end, while 4.1 gives loop
    // 2.
    auto loop = static_cast<std::int64_t>(std::ceil(p / r.duration)) - 1;
    if (loop < 0) loop = 0;
    if (!r.Endless() && loop >= r.loops) loop = r.loops - 1;
    return loop;
}

/// Position within loop `loop` of play time `p`, in 0..duration, snapped to the ends.
double PositionIn(const TweenRecord& r, std::int64_t loop, double p) {
    // With duration 2, time 4 in loop 1 is position 2, the loop's end, and not 0 of the next loop.
    double x = p - static_cast<double>(loop) * r.duration;
    if (x >= r.duration - kSnap) return r.duration;
    if (x <= kSnap) return 0;
    return x;
}

/// A callback at `c` runs when the passage from `a` to `b` crosses it; its start point counts
/// only when the passage includes it.
bool Crosses(double c, double a, double b, bool includeStart) {
    // The end of a passage is included and its start normally is not, so a callback at 1 runs once
    // for the passages 0 to 1 and 1 to 2.
    if (c == a) return includeStart;
    return a < b ? (a < c && c <= b) : (b <= c && c < a);
}

/// Runs a callback that lives in a record while letting the callback replace or clear it.
void RunKept(std::function<void()>& slot) {
    // Moving the function out keeps it alive during its own call, even if the call assigns a new
    // one to the slot; the new one then stays.
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}

} // namespace

// Blocks are allocated one by one and never resized, so a reference to a record stays valid when a
// callback creates tweens and the pool grows.
struct TweenManager::Block {
    std::array<TweenRecord, kBlockSize> records;
};

// Defined here because destroying the block pointers needs the complete Block type.
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// Does not check bounds or generation: the index must come from a resolved id, the active list or
// a sequence entry. Index 600 is record 88 of block 2.
TweenRecord& TweenManager::Slot(std::uint32_t index) const { return blocks_[index / kBlockSize]->records[index % kBlockSize]; }

TweenRecord* TweenManager::Resolve(TweenId id) const {
    if (id.generation == 0 || id.index / kBlockSize >= blocks_.size()) return nullptr;
    TweenRecord& r = Slot(id.index);
    // A dead record no longer resolves, so handles read inactive right after a kill although the
    // slot is freed later.
    return r.state == SlotState::Live && r.generation == id.generation ? &r : nullptr;
}

// Null means either that the tween has ended or that a sequence owns it; only the second case
// warns.
TweenRecord* TweenManager::ResolveControl(TweenId id, const char* operation) const {
    TweenRecord* r = Resolve(id);
    if (r && r->parent != kNoSlot) {
        Log::Warning(std::string("Tween: ") + operation + " on a tween inside a sequence is ignored; use the sequence instead");
        return nullptr;
    }
    return r;
}

TweenId TweenManager::IdOf(std::uint32_t index) const { return {index, Slot(index).generation}; }

std::uint32_t TweenManager::NewRecord(bool sequence, double duration) {
    if (freeHead_ == kNone) {
        auto base = static_cast<std::uint32_t>(blocks_.size() * kBlockSize);
        blocks_.push_back(std::make_unique<Block>());
        // Linking from the top down leaves the lowest index at the head, so a new block is used in
        // rising order.
        for (std::uint32_t i = kBlockSize; i-- > 0;) {
            Slot(base + i).nextFree = freeHead_;
            freeHead_ = base + i;
        }
    }
    std::uint32_t index = freeHead_;
    TweenRecord& r = Slot(index);
    freeHead_ = r.nextFree;
    r.nextFree = kNoSlot;
    r.state = SlotState::Live;
    r.isSequence = sequence;
    r.ease = sequence ? Ease::Linear : kDefaultEase;
    r.clock = defaultClock_;
    // A negative or NaN duration becomes 0.
    r.duration = duration > 0 ? duration : 0;
    active_.push_back(index);
    return index;
}

void TweenManager::Release(std::uint32_t index) {
    TweenRecord& r = Slot(index);
    // Children are freed with their sequence, since Compact drops them from the active list
    // without freeing them.
    for (const SequenceEntry& e : r.entries)
        if (e.child != kNoSlot) Release(e.child);
    // The generation must survive the reset, raised by one, so that old handles stop matching. On
    // overflow it skips 0, which stands for no tween.
    std::uint32_t generation = r.generation + 1;
    r = TweenRecord{};
    r.generation = generation == 0 ? 1 : generation;
    r.nextFree = freeHead_;
    freeHead_ = index;
}

void TweenManager::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        std::uint32_t index = active_[i];
        TweenRecord& r = Slot(index);
        // A child may already have been freed through its sequence earlier in this loop; the check
        // for free slots keeps it from being released twice.
        if (r.state == SlotState::Free || r.parent != kNoSlot) continue;
        if (r.state == SlotState::Dead) {
            Release(index);
            continue;
        }
        // Survivors move down in place and keep their creation order, which is also their update
        // order.
        active_[kept++] = index;
    }
    active_.resize(kept);
}

Tween TweenManager::Make(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    std::uint32_t index = NewRecord(false, duration);
    // The empty start value is filled from the getter when the tween starts.
    Slot(index).track = TweenTrack<float>{std::move(get), std::move(set), {}, end};
    return Tween(this, IdOf(index));
}

Tween TweenManager::Make(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    std::uint32_t index = NewRecord(false, duration);
    Slot(index).track = TweenTrack<Vec3>{std::move(get), std::move(set), {}, end};
    return Tween(this, IdOf(index));
}

Tween TweenManager::Make(std::function<Rgba()> get, std::function<void(Rgba)> set, Rgba end, float duration) {
    std::uint32_t index = NewRecord(false, duration);
    Slot(index).track = TweenTrack<Rgba>{std::move(get), std::move(set), {}, end};
    return Tween(this, IdOf(index));
}

Tween TweenManager::Make(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration) {
    std::uint32_t index = NewRecord(false, duration);
    // The start is the identity rotation until the getter is read, and remains so when there is no
    // getter.
    Slot(index).track = TweenTrack<Quat>{std::move(get), std::move(set), IdentityQuat(), end};
    return Tween(this, IdOf(index));
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback) {
    // The wait is the duration of a tween without getter or setter, and the callback is its
    // completion. With 0 seconds it runs in the next Advance.
    std::uint32_t index = NewRecord(false, seconds);
    Slot(index).onComplete = std::move(callback);
    return Tween(this, IdOf(index));
}

Sequence TweenManager::NewSequence() { return Sequence(this, IdOf(NewRecord(true, 0))); }

void TweenManager::Advance(float gameDeltaTime, float realDeltaTime) {
    assert(!advancing_ && "TweenManager::Advance must not be called from a tween callback");
    advancing_ = true;
    // Negative and NaN steps count as 0. Even a zero step starts new tweens, because their first
    // update is never skipped.
    const double game = gameDeltaTime > 0 ? gameDeltaTime : 0;
    const double real = realDeltaTime > 0 ? realDeltaTime : 0;
    // Tweens created during this pass are appended behind `count` and wait for the next one.
    const std::size_t count = active_.size();
    // Goes by index because a callback that creates a tween may reallocate the list.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t index = active_[i];
        TweenRecord& r = Slot(index);
        // Children are skipped because their sequence moves them; stepping them here as well would
        // play them twice.
        if (r.state != SlotState::Live || r.parent != kNoSlot || r.paused) continue;
        if (!r.TargetAlive()) {
            KillRecord(index, false);
            continue;
        }
        Step(index, r.time + (r.clock == TweenClock::Real ? real : game));
    }
    advancing_ = false;
    Compact();
}

void TweenManager::Step(std::uint32_t index, double to) {
    TweenRecord& r = Slot(index);
    // While busy is set, Complete only leaves a request, which is honoured below once the update
    // has unwound.
    r.busy = true;
    if (r.isSequence) GotoSequence(index, to);
    else GotoTween(index, to, false);
    r.busy = false;
    // A callback may have killed the record, which must then not finish too.
    if (r.state != SlotState::Live) return;
    if (r.completeRequested || (!r.Endless() && r.time >= r.delay + r.PlayLength())) Finish(index);
}

// Sets the tween to an absolute time, forwards or backwards. `nested` marks a call from a
// sequence, whose children never reach Finish and so get their OnComplete here.
void TweenManager::GotoTween(std::uint32_t index, double to, bool nested) {
    TweenRecord& r = Slot(index);
    // An unmoved tween is left alone, except for its first update, which must apply a state even
    // at time 0.
    if (to == r.time && !r.atStart) return;
    const double from = r.time;
    const bool first = r.atStart;
    r.time = to;
    double p = to - r.delay;
    if (p < 0) {
        // Still in the delay: the getter is not read yet. A tween already started that is moved
        // back into its delay holds its start state.
        if (!r.started) return;
        p = 0;
    }
    if (!r.started) {
        // Set once and not cleared by Rewind, so later loops of a sequence reuse the start value
        // read here.
        r.started = true;
        std::visit(
            [](auto& track) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(track)>, std::monostate>)
                    if (track.get) track.from = track.get();
            },
            r.track);
    }
    const double length = r.PlayLength();
    if (p > length) p = length;
    // These values serve a duration of 0, which jumps to the end of the last loop; with two yoyo
    // loops that is the start state again.
    float x = 1;
    std::int64_t loop = r.Endless() ? 0 : r.loops - 1;
    if (r.duration > 0) {
        // Loops in units of the duration: one division per update.
        const double q = p / r.duration;
        // With duration 2, play time 5 gives q = 2.5, loop 2 and x = 0.5; play time 4 gives loop 1
        // and x = 1, the end of that loop.
        loop = q <= 0 ? 0 : static_cast<std::int64_t>(std::ceil(q)) - 1;
        if (loop < 0) loop = 0;
        if (!r.Endless() && loop >= r.loops) loop = r.loops - 1;
        const double f = q - static_cast<double>(loop);
        x = f >= 1 ? 1.0f : f <= 0 ? 0.0f : static_cast<float>(f);
    }
    // Mirrored before easing, so the way back retraces the same curve.
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) x = 1 - x;
    const float eased = EaseValue(r.ease, x);
    std::visit(
        [eased](auto& track) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(track)>, std::monostate>)
                if (track.set) track.set(Interpolate(track.from, track.to, eased));
        },
        r.track);
    r.atStart = false;
    // The setter may have destroyed the target; callbacks never run past that.
    if (!r.TargetAlive()) return;
    // The setter may also have killed the tween, hence the check of the state.
    if (r.state == SlotState::Live && r.onUpdate) RunKept(r.onUpdate);
    if (nested && r.state == SlotState::Live && r.onComplete && r.TargetAlive()) {
        const double total = r.delay + length;
        // Runs when the end is reached from before it: for a total of 2, moving 1.8 to 2 runs it
        // and going back to 1.5 does not. RunKept keeps it for the next loop. `first` covers a
        // child of no length, which starts at its end.
        if ((from < total || first) && to >= total) RunKept(r.onComplete);
    }
}

void TweenManager::GotoSequence(std::uint32_t index, double to) {
    TweenRecord& r = Slot(index);
    if (to == r.time && !r.atStart) return;
    const double from = r.time;
    r.time = to;
    double pt = to - r.delay;
    // During the delay the first-update mark stays set, so entries at 0 still run when the delay
    // is over.
    if (pt < 0) return;
    double pf = from - r.delay;
    if (pf < 0) pf = 0;
    const double length = r.PlayLength();
    pt = std::min(pt, length);
    pf = std::min(pf, length);
    const bool first = r.atStart;
    r.started = true;
    const bool restart = r.loopType == LoopType::Restart;
    if (r.duration <= 0) {
        // A timeline of no length passes all its entries at once: every loop at the first
        // update, or one loop per update when endless.
        std::int64_t passes = r.Endless() ? 1 : (first ? r.loops : 0);
        for (std::int64_t k = 0; k < passes && r.state == SlotState::Live; ++k) {
            // Children must be rewound before another pass, or they would count as unmoved and be
            // skipped.
            if (k > 0 || !first) Rewind(r);
            Passage(index, 0, 0, true);
        }
    } else {
        // The first update starts at position 0 of loop 0, however large its step, so nothing at
        // the start is missed.
        const std::int64_t lf = first ? 0 : LoopOf(r, pf);
        const double af = first ? 0 : PositionIn(r, lf, pf);
        const std::int64_t lt = LoopOf(r, pt);
        const double at = (!r.Endless() && pt >= length) ? r.duration : PositionIn(r, lt, pt);
        // Finishes the current loop, then plays each later one up to the target. With duration 2,
        // going from 1.5 to 5 gives 1.5 to 2 in loop 0, 0 to 2 in loop 1 and 0 to 1 in loop 2.
        Span(index, lf, af, lf == lt ? at : r.duration, first);
        for (std::int64_t loop = lf + 1; loop <= lt && r.state == SlotState::Live; ++loop) {
            if (restart) Rewind(r);
            // A restarted loop jumps to its start, so callbacks there are due. A yoyo loop turns
            // where the previous one ended, and including that point would run them twice.
            Span(index, loop, 0, loop == lt ? at : r.duration, restart);
        }
    }
    if (r.state != SlotState::Live) return;
    r.atStart = false;
    if (!r.TargetAlive()) {
        KillRecord(index, false);
        return;
    }
    if (r.onUpdate) RunKept(r.onUpdate);
}

void TweenManager::Span(std::uint32_t index, std::int64_t loop, double from, double to, bool includeStart) {
    const TweenRecord& r = Slot(index);
    auto timeline = [&r, loop](double p) {
        double s = p;
        // The clamp is needed because back and elastic shapes leave 0..1 on the way. The caller
        // rules out a zero duration.
        if (r.ease != Ease::Linear) s = std::clamp(r.duration * EaseValue(r.ease, static_cast<float>(p / r.duration)), 0.0, r.duration);
        // Odd yoyo loops run from the end: with duration 4, position 1 becomes 3.
        return r.loopType == LoopType::Yoyo && loop % 2 == 1 ? r.duration - s : s;
    };
    Passage(index, timeline(from), timeline(to), includeStart);
}

// Moves the timeline from one point to another and runs what lies between. The entries are sorted
// by start and cannot change by now, since a started sequence refuses additions.
void TweenManager::Passage(std::uint32_t index, double from, double to, bool includeStart) {
    TweenRecord& r = Slot(index);
    const double lo = std::min(from, to);
    const double hi = std::max(from, to);
    const bool forward = to >= from;
    const std::size_t n = r.entries.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (!r.TargetAlive()) {
            KillRecord(index, false);
            return;
        }
        // Going backwards takes the entries in reverse, so where several children drive the same
        // value, the earliest one has the last word.
        SequenceEntry& e = r.entries[forward ? k : n - 1 - k];
        if (e.child == kNoSlot) {
            if (e.callback && Crosses(e.start, from, to, includeStart)) e.callback();
        } else if (e.start <= hi && e.start + e.length >= lo) {
            TweenRecord& c = Slot(e.child);
            if (c.silenced) continue;
            if (!c.TargetAlive()) {
                // A child that lost its target is muted for good, while the rest of the sequence
                // plays on.
                c.silenced = true;
                continue;
            }
            // The clamp gives a child passed in one step its final state: placed at 1 with length
            // 2, a move from 0.5 to 4 takes it to 2.
            GotoTween(e.child, std::clamp(to - e.start, 0.0, e.length), true);
        }
        // The entry just run may have killed the sequence; the remaining entries must then not
        // run.
        if (r.state != SlotState::Live) return;
    }
}

// Resets the children's time without calling their setters; each value changes only when the next
// passage reaches that child.
void TweenManager::Rewind(TweenRecord& sequence) {
    for (const SequenceEntry& e : sequence.entries) {
        if (e.child == kNoSlot) continue;
        TweenRecord& c = Slot(e.child);
        c.time = 0;
        c.atStart = true;
    }
}

double TweenManager::EndTime(const TweenRecord& r) const {
    if (!r.Endless()) return r.delay + r.PlayLength();
    // An endless record without length has no loop end to reach, so it ends where it stands.
    if (r.duration <= 0) return r.time;
    // An endless record ends with its current loop: delay 1, duration 2 and time 6 give play time
    // 5, loop 2 and end time 1 + 3 * 2 = 7.
    const double p = std::max(0.0, r.time - r.delay);
    return r.delay + static_cast<double>(LoopOf(r, p) + 1) * r.duration;
}

void TweenManager::Finish(std::uint32_t index) {
    TweenRecord& r = Slot(index);
    // A Complete called from these last callbacks must not enter Finish again; its request is
    // dropped below.
    r.busy = true;
    const double end = EndTime(r);
    // Going to the exact end applies the final state and, in a sequence, runs the entries not yet
    // passed.
    if (r.isSequence) GotoSequence(index, end);
    else GotoTween(index, end, false);
    if (r.state == SlotState::Live && r.onComplete && r.TargetAlive()) {
        std::function<void()> onComplete = std::move(r.onComplete);
        r.onComplete = nullptr;
        onComplete();
    }
    r.busy = false;
    r.completeRequested = false;
    if (r.state == SlotState::Live) KillRecord(index, r.TargetAlive());
}

void TweenManager::KillRecord(std::uint32_t index, bool callbacks) {
    TweenRecord& r = Slot(index);
    if (r.state != SlotState::Live) return;
    // Marked before any callback runs, so a kill from within OnKill returns at once. The record
    // stays in place until Compact.
    r.state = SlotState::Dead;
    for (const SequenceEntry& e : r.entries) {
        if (e.child == kNoSlot) continue;
        TweenRecord& c = Slot(e.child);
        if (c.state != SlotState::Live) continue;
        c.state = SlotState::Dead;
        // Muted children and those without a living target end silently, even when the sequence
        // itself reports its end.
        if (callbacks && c.onKill && !c.silenced && c.TargetAlive()) {
            std::function<void()> onKill = std::move(c.onKill);
            c.onKill = nullptr;
            onKill();
        }
    }
    if (callbacks && r.onKill) {
        std::function<void()> onKill = std::move(r.onKill);
        r.onKill = nullptr;
        onKill();
    }
}

void TweenManager::CompleteHandle(TweenId id) {
    TweenRecord* r = ResolveControl(id, "Complete");
    if (!r) return;
    // The record is in the middle of an update, so the jump waits for Step.
    if (r->busy) {
        r->completeRequested = true;
        return;
    }
    // With the target gone there is no jump to the end, because the setter could reach the
    // destroyed object.
    if (!r->TargetAlive()) KillRecord(id.index, false);
    else Finish(id.index);
}

void TweenManager::KillHandle(TweenId id, bool complete) {
    if (complete) {
        CompleteHandle(id);
        return;
    }
    if (TweenRecord* r = ResolveControl(id, "Kill")) KillRecord(id.index, r->TargetAlive());
}

int TweenManager::KillTarget(const std::shared_ptr<Anchor>& target) {
    // Without this check a null target would match every tween that has none.
    if (!target) return 0;
    int killed = 0;
    // Tweens created by an OnKill callback land behind this count and survive the call.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t index = active_[i];
        TweenRecord& r = Slot(index);
        if (r.state != SlotState::Live || r.parent != kNoSlot) continue;
        if (r.target == target) {
            KillRecord(index, target->alive);
            ++killed;
            continue;
        }
        // A matching child is muted rather than killed, so the sequence keeps its timing. It is
        // not part of the returned number.
        for (const SequenceEntry& e : r.entries)
            if (e.child != kNoSlot && Slot(e.child).target == target) Slot(e.child).silenced = true;
    }
    return killed;
}

void TweenManager::KillAll() {
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t index = active_[i];
        TweenRecord& r = Slot(index);
        if (r.state == SlotState::Live && r.parent == kNoSlot) KillRecord(index, r.TargetAlive());
    }
}

// A sequence counts as one however many children it has, and dead records awaiting Compact are
// left out.
int TweenManager::Count() const {
    int n = 0;
    for (std::uint32_t index : active_) {
        const TweenRecord& r = Slot(index);
        if (r.state == SlotState::Live && r.parent == kNoSlot) ++n;
    }
    return n;
}

TweenRecord* TweenManager::Buildable(TweenId id, const char* operation) {
    TweenRecord* r = Resolve(id);
    if (!r) {
        Log::Warning(std::string("Sequence: ") + operation + " on a sequence that has ended is ignored");
        return nullptr;
    }
    // A time above 0 also rules out a sequence still waiting in its delay.
    if (r->started || !r->atStart || r->time > 0) {
        Log::Warning(std::string("Sequence: ") + operation +
                     " on a sequence that has started is ignored; build a sequence before the next Advance");
        return nullptr;
    }
    return r;
}

void TweenManager::AddToSequence(TweenId sequence, TweenId tween, Place place, double seconds) {
    TweenRecord* child = Resolve(tween);
    if (!child) return;
    const char* operation = place == Place::Append ? "Append" : place == Place::Join ? "Join" : "Insert";
    TweenRecord* s = Buildable(sequence, operation);
    if (!s) {
        // Nothing may run unplanned: a tween meant for a sequence that cannot take it ends.
        KillRecord(tween.index, child->TargetAlive());
        return;
    }
    // A refused tween is not ended here: it goes on as before, alone or in the sequence that has
    // it.
    if (child->parent != kNoSlot || child->started || child->time > 0) {
        Log::Warning(std::string("Sequence: ") + operation +
                     " of a tween that already plays is ignored; add a tween right after creating it, and to one sequence only");
        return;
    }
    // An endless child would have no finite length to place on the timeline.
    if (child->Endless()) child->loops = 1;
    const double length = child->delay + child->PlayLength();
    double start = seconds;
    // With a timeline of 3 seconds whose last tween starts at 2, Append places at 3 and Join at 2.
    if (place == Place::Append) start = s->duration;
    else if (place == Place::Join) start = s->lastTweenStart;
    start = std::max(0.0, start);
    // From here on Advance skips the tween, and the next Compact takes it off the active list.
    child->parent = sequence.index;
    SequenceEntry entry;
    entry.start = start;
    entry.length = length;
    entry.child = tween.index;
    // upper_bound places the entry behind those with an equal start, which keeps them in the order
    // added.
    auto at = std::upper_bound(s->entries.begin(), s->entries.end(), start, [](double t, const SequenceEntry& e) { return t < e.start; });
    s->entries.insert(at, std::move(entry));
    s->lastTweenStart = start;
    // The maximum keeps a short joined or inserted tween from shortening the timeline.
    s->duration = std::max(s->duration, start + length);
}

void TweenManager::AddCallback(TweenId sequence, bool append, double seconds, std::function<void()> callback) {
    TweenRecord* s = Buildable(sequence, append ? "AppendCallback" : "InsertCallback");
    if (!s) return;
    SequenceEntry entry;
    // The end is fixed as it is now, so tweens appended later do not move the callback.
    entry.start = append ? s->duration : std::max(0.0, seconds);
    entry.callback = std::move(callback);
    const double start = entry.start;
    auto at = std::upper_bound(s->entries.begin(), s->entries.end(), start, [](double t, const SequenceEntry& e) { return t < e.start; });
    s->entries.insert(at, std::move(entry));
    // A callback inserted beyond the end lengthens the timeline to its point. The start used by
    // Join stays that of the last tween.
    s->duration = std::max(s->duration, start);
}

void TweenManager::AddInterval(TweenId sequence, bool prepend, double seconds) {
    TweenRecord* s = Buildable(sequence, prepend ? "PrependInterval" : "AppendInterval");
    // Zero, negative and NaN intervals change nothing.
    if (!s || !(seconds > 0)) return;
    if (prepend) {
        // Shifting all entries alike keeps them sorted: starts 0 and 2 become 1 and 3 for an
        // interval of 1. The start used by Join has to move with them.
        for (SequenceEntry& e : s->entries) e.start += seconds;
        s->lastTweenStart += seconds;
    }
    s->duration += seconds;
}

} // namespace rk
