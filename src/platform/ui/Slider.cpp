/*
 * Converts between a value and its fraction of the range. Presses, drags and left/right keys all
 * end in SetValue, while OnLayout later reads the value to place the fill and handle.
 */
#include "platform/ui/Slider.h"

#include "platform/data/TypeDescription.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace rk::ui {

float Slider::Clamp(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one on a slider that
    // runs backwards.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) { value = Clamp(v); }

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below. A reversed one works: from 10 to 0, value 8 gives
    // -2 / -10 = 0.2.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetFromPointer(Vec2 position) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !IsInteractable()) return;
    const UiRect r = rt->ScreenRect();
    if (r.width <= 0) return;
    const float t = std::clamp((position.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

bool Slider::OnMove(NavDirection direction) {
    if (direction != NavDirection::Left && direction != NavDirection::Right) return false;
    // Reports the key as used although nothing changes, so the focus stays here.
    if (!IsInteractable()) return true;
    // Without wholeNumbers, a range from 10 to 0 gives a step of -1, so Right still heads for
    // maxValue.
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value + (direction == NavDirection::Right ? step : -step));
    return true;
}

void Slider::OnLayout() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

} // namespace rk::ui
