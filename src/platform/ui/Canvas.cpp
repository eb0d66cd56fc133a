#include "platform/ui/Canvas.h"

#include "platform/data/TypeDescription.h"

#include <cmath>

namespace rk::ui {

float Canvas::ComputeScale(Vec2 screen) const {
    if (!scaleWithScreen) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("sortOrder", &Canvas::sortOrder)
        .Field("scaleWithScreen", &Canvas::scaleWithScreen)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("navigation", &Canvas::navigation)
        .Field("onBack", &Canvas::onBack);
}

} // namespace rk::ui
