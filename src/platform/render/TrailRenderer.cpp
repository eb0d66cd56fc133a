/*
 * Records where a moving object has been in a fixed ring of timed points. Each late frame first
 * drops points that are too old, then adds the current position if the object has moved far
 * enough. The points are kept whether or not anything draws them.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/RenderScene.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace rk {

void TrailRenderer::OnCreate() {
    ring_.assign(static_cast<size_t>(std::max(2, maxPoints)), TrailPoint{});
    head_ = 0;
    count_ = 0;
}

void TrailRenderer::OnEnable() {
    if (auto* rs = RenderScene::Of(GetScene())) rs->trails.Add(this);
}

void TrailRenderer::OnDisable() {
    if (auto* rs = RenderScene::Of(GetScene())) rs->trails.Remove(this);
}

const TrailPoint& TrailRenderer::Point(size_t newestFirst) const {
    // Steps back from head_, adding the ring size so the unsigned subtraction cannot wrap: with 4
    // slots and head_ at 1, newestFirst 2 gives slot 3.
    return ring_[(head_ + ring_.size() - newestFirst % ring_.size()) % ring_.size()];
}

float TrailRenderer::AlongOf(const TrailPoint& point) const {
    // Also avoids dividing by zero.
    if (time <= 0) return 1;
    return std::clamp(static_cast<float>((now_ - point.time) / time), 0.0f, 1.0f);
}

void TrailRenderer::Push(Vec3 position, double at) {
    // In a full ring the next slot holds the oldest point, which is overwritten while count_ stays
    // at the capacity.
    head_ = (head_ + 1) % ring_.size();
    ring_[head_] = {position, at};
    count_ = std::min(count_ + 1, ring_.size());
}

void TrailRenderer::DropOlderThan(double oldest) {
    while (count_ > 0 && Point(count_ - 1).time < oldest) --count_;
}

void TrailRenderer::OnLateFrame() {
    if (GetScene().HasServices()) now_ = GetTime().GameTime();
    DropOlderThan(now_ - time);
    if (!emitting) return;
    const Vec3 p = Owner().Position();
    // The empty test comes first, as Point(0) would otherwise read a forgotten slot.
    if (count_ == 0 || glm::distance(Point(0).position, p) >= minVertexDistance) Push(p, now_);
}

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("colorGradient", &TrailRenderer::colorGradient)
        .Field("blend", &TrailRenderer::blend)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("maxPoints", &TrailRenderer::maxPoints);
}

} // namespace rk
