/*
 * Builds an endless two-leg tween when the platform is created and kills it when the platform is
 * destroyed.
 */
#include "level_objects/MovingPlatform.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/tween/TweenManager.h"

namespace rk {

void MovingPlatform::OnCreate() {
    if (!startPoint || !endPoint) return;
    SceneObject& self = Owner();
    const Vec3 start = startPoint->Position();
    const Vec3 end = endPoint->Position();
    self.SetPosition(start);
    TweenManager& tweens = GetServices().Tweens();
    // Both lambdas hold a reference to the owning object, so the sequence must not outlive it;
    // OnDestroy kills the loop for that reason.
    auto get = [&self] { return self.Position(); };
    auto set = [&self](Vec3 p) { self.SetPosition(p); };
    loop_ = tweens.NewSequence();
    loop_.Append(tweens.To(get, set, end, duration).SetEase(Ease::InOutQuad).SetTarget(self))
        .Append(tweens.To(get, set, start, duration).SetEase(Ease::InOutQuad).SetTarget(self))
        .SetLoops(-1, LoopType::Restart)
        .SetClock(TweenClock::Game)
        .SetTarget(self);
}

void MovingPlatform::OnDestroy() { loop_.Kill(); }

void MovingPlatform::Describe(TypeBuilder<MovingPlatform>& t) {
    t.Field("startPoint", &MovingPlatform::startPoint)
        .Field("endPoint", &MovingPlatform::endPoint)
        .Field("duration", &MovingPlatform::duration)
        .Above(0);
}

} // namespace rk
