/*
 * Runs one endless two-swing tween sequence on its owner's local rotation and keeps the handle so
 * the sequence can be killed with the component.
 */
#include "lives/AdsAnimator.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/tween/TweenManager.h"

namespace rk {

namespace {
constexpr float kTilt = 10; // degrees either side
} // namespace

void AdsAnimator::Describe(TypeBuilder<AdsAnimator>& t) { t.Field("duration", &AdsAnimator::duration); }

void AdsAnimator::OnCreate() {
    SceneObject& self = Owner();
    // The start equals the end of the second swing, so each restart of the loop continues without
    // a jump.
    self.SetLocalRotation(QuatFromEuler({0, 0, kTilt}));
    TweenManager& tweens = GetServices().Tweens();
    // Both accessors hold the owner by reference, so the loop must not outlive it; OnDestroy ends
    // it.
    auto get = [&self] { return self.LocalRotation(); };
    auto set = [&self](Quat q) { self.SetLocalRotation(q); };
    loop_ = tweens.NewSequence();
    loop_.Append(tweens.To(get, set, QuatFromEuler({0, 0, -kTilt}), duration).SetTarget(self))
        .Append(tweens.To(get, set, QuatFromEuler({0, 0, kTilt}), duration).SetTarget(self))
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::Restart)
        .SetTarget(self);
}

void AdsAnimator::OnDestroy() { loop_.Kill(); }

} // namespace rk
