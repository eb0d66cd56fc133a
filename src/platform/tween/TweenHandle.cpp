/*
 * Resolves the handle's id to a record on each call, so a stale handle finds nothing and the call
 * has no effect. Control calls go through ResolveControl, which refuses tweens owned by a
 * sequence; the option setters write straight into the record.
 */
#include "platform/tween/TweenHandle.h"

#include "TweenRecord.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <string>

namespace rk {

void TweenHandle::Kill(bool complete) {
    if (manager_) manager_->KillHandle(id_, complete);
}

void TweenHandle::Complete() {
    if (manager_) manager_->CompleteHandle(id_);
}

void TweenHandle::Pause() {
    if (!manager_) return;
    if (TweenRecord* r = manager_->ResolveControl(id_, "Pause")) r->paused = true;
}

void TweenHandle::Play() {
    if (!manager_) return;
    if (TweenRecord* r = manager_->ResolveControl(id_, "Play")) r->paused = false;
}

bool TweenHandle::IsActive() const { return manager_ && manager_->Resolve(id_); }

bool TweenHandle::IsPlaying() const {
    if (!manager_) return false;
    const TweenRecord* r = manager_->Resolve(id_);
    // A child's own pause flag is not what stops it, so the parent's record decides. One step up
    // is enough, since sequences take only tweens as children.
    if (r && r->parent != kNoSlot) r = manager_->Resolve(manager_->IdOf(r->parent));
    return r && !r->paused;
}

float TweenHandle::Elapsed() const {
    const TweenRecord* r = manager_ ? manager_->Resolve(id_) : nullptr;
    if (!r) return 0;
    // The record's time includes the delay: with a delay of 1, time 0.5 gives 0 and time 1.5 gives
    // 0.5. The upper clamp hides an overshoot of the last frame.
    return static_cast<float>(std::clamp(r->time - r->delay, 0.0, r->PlayLength()));
}

void TweenHandle::ApplyEase(Ease ease) {
    if (TweenRecord* r = manager_ ? manager_->Resolve(id_) : nullptr) r->ease = ease;
}

void TweenHandle::ApplyDelay(float seconds) {
    TweenRecord* r = manager_ ? manager_->Resolve(id_) : nullptr;
    if (!r) return;
    // The sequence copied the tween's length when it was added; a later change would no longer fit
    // its place on the timeline.
    if (r->parent != kNoSlot) {
        Log::Warning("Tween: SetDelay on a tween inside a sequence is ignored; set it before adding the tween");
        return;
    }
    r->delay = seconds > 0 ? seconds : 0;
}

void TweenHandle::ApplyLoops(int count, LoopType type) {
    TweenRecord* r = manager_ ? manager_->Resolve(id_) : nullptr;
    if (!r) return;
    if (r->parent != kNoSlot) {
        Log::Warning("Tween: SetLoops on a tween inside a sequence is ignored; set it before adding the tween");
        return;
    }
    // Any negative count is stored as -1 and 0 becomes 1, so -5 loops forever and 0 plays once.
    r->loops = count < 0 ? -1 : std::max(count, 1);
    r->loopType = type;
}

void TweenHandle::ApplyClock(TweenClock clock) {
    // Accepted on a child too, but without effect, as only the sequence's clock is read.
    if (TweenRecord* r = manager_ ? manager_->Resolve(id_) : nullptr) r->clock = clock;
}

void TweenHandle::ApplyTarget(std::shared_ptr<Anchor> anchor) {
    if (TweenRecord* r = manager_ ? manager_->Resolve(id_) : nullptr) r->target = std::move(anchor);
}

void TweenHandle::ApplyOnComplete(std::function<void()> callback) {
    if (TweenRecord* r = manager_ ? manager_->Resolve(id_) : nullptr) r->onComplete = std::move(callback);
}

void TweenHandle::ApplyOnKill(std::function<void()> callback) {
    if (TweenRecord* r = manager_ ? manager_->Resolve(id_) : nullptr) r->onKill = std::move(callback);
}

void TweenHandle::ApplyOnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = manager_ ? manager_->Resolve(id_) : nullptr) r->onUpdate = std::move(callback);
}

} // namespace rk
