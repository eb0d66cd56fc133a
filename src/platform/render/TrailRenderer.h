#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Gradient.h"
#include "platform/render/RenderEnums.h"

#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

/// One recorded point of a trail: where its object was, and when (game time).
struct TrailPoint {
    Vec3 position{0, 0, 0};
    double time = 0;
};

/// A ribbon left behind by its moving object: after every frame's updates it keeps the
/// object's position as a new point once the object is `minVertexDistance` away from the
/// newest point, and forgets points older than `time` seconds of game time. The ribbon runs
/// from the object (while emitting) through the points, newest first. Along it, 0 is at the
/// object and 1 at its far end (a point's age over `time`): the colour gradient and the width
/// are read there. Drawn facing the camera, blended over the scene; headless runs keep the
/// points all the same.
class TrailRenderer : public Component {
public:
    float time = 0.6f; ///< seconds of game time a point stays
    float startWidth = 0.4f; ///< width at the object, world units
    float endWidth = 0.0f; ///< width at the far end
    float minVertexDistance = 0.1f; ///< distance the object moves before a new point is kept
    Gradient colorGradient; ///< colour and opacity along the trail
    BlendMode blend = BlendMode::Alpha;
    bool emitting = true; ///< while false no new points are kept; the old ones fade out
    int maxPoints = 256; ///< the oldest points go first when more would be kept

    /// Replaces the colour gradient (the next drawn frame uses it).
    void SetColorGradient(const Gradient& gradient) { colorGradient = gradient; }
    const Gradient& ColorGradient() const { return colorGradient; }
    /// The colour at the object's end of the trail (gradient at 0), alpha included.
    Rgba StartColor() const { return colorGradient.Evaluate(0); }
    /// The colour at the far end (gradient at 1).
    Rgba EndColor() const { return colorGradient.Evaluate(1); }
    /// Width at a place 0..1 along the trail.
    float WidthAt(float along) const { return startWidth + (endWidth - startWidth) * along; }

    /// Points kept now, newest first.
    size_t PointCount() const { return count_; }
    const TrailPoint& Point(size_t newestFirst) const;
    /// Place 0..1 along the trail of a point: its age over `time`.
    float AlongOf(const TrailPoint& point) const;
    /// Forgets every point.
    void Clear() { count_ = 0; }

    void OnCreate() override; // reserves the points
    void OnEnable() override; // joins the scene's drawables
    void OnDisable() override; // leaves them
    void OnLateFrame() override; // keeps the object's place, forgets old points

    static void Describe(TypeBuilder<TrailRenderer>& t);

private:
    void Push(Vec3 position, double at);
    void DropOlderThan(double oldest);

    std::vector<TrailPoint> ring_; ///< fixed capacity, reserved at creation
    size_t head_ = 0; ///< slot of the newest point
    size_t count_ = 0;
    double now_ = 0;
};

} // namespace rk
