/*
 * Computes pixels per canvas unit from the window size, then enlarges the result by the player's
 * interface scale as far as minimumSize allows.
 */
#include "platform/ui/Canvas.h"

#include "platform/data/TypeDescription.h"

#include <algorithm>
#include <cmath>

namespace rk::ui {

float Canvas::ComputeScale(Vec2 screen) const {
    if (!scaleWithScreen) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // A 3840 × 1080 window against 1920 × 1080 gives logs 1 and 0; matched at 0.5, the scale is
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

float Canvas::ComputeScale(Vec2 screen, float interfaceScale) const {
    const float base = ComputeScale(screen);
    float scale = base * interfaceScale;
    if (minimumSize.x > 0) scale = std::min(scale, screen.x / minimumSize.x);
    if (minimumSize.y > 0) scale = std::min(scale, screen.y / minimumSize.y);
    // The floor beats the caps: with base 1 and interface scale 2 in a 1920-wide window, minimum
    // width 1280 gives 1.5, but 2400 caps at 0.8 and returns 1.
    return std::max(scale, base);
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("sortOrder", &Canvas::sortOrder)
        .Field("scaleWithScreen", &Canvas::scaleWithScreen)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("minimumSize", &Canvas::minimumSize)
        .Field("navigation", &Canvas::navigation)
        .Field("onBack", &Canvas::onBack);
}

} // namespace rk::ui
