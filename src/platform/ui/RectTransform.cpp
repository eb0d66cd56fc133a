/*
 * Turns anchors, pivot, offset and size into a pixel rectangle inside the parent's; Stretch and
 * Pin only fill in fields that Compute reads later.
 */
#include "platform/ui/RectTransform.h"

#include "platform/data/TypeDescription.h"

namespace rk::ui {

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::Pin(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

// Only the canvas-unit fields are scaled, as the parent is already in pixels. With an 800 by 600
// parent at (0, 0), scale 2, centred anchors and pivot, size 100 by 100 and offset (10, 0), the
// pivot lands at (420, 300) and the result is (320, 200, 200, 200).
UiRect RectTransform::Compute(const UiRect& parent, float scale) const {
    const Vec2 boxMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vec2 boxMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    const Vec2 size = (boxMax - boxMin) + sizeDelta * scale;
    const Vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition * scale;
    const Vec2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

} // namespace rk::ui
