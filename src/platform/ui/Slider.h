#pragma once

#include "platform/core/WiredEvent.h"
#include "platform/ui/Selectable.h"

namespace rk::ui {

class RectTransform;

/// A value between minValue and maxValue set by dragging along the slider's rectangle from
/// left (min) to right (max), or by left/right keys while focused (a tenth of the range, or 1
/// for whole numbers). `fillRect` is stretched from the left to the value and `handleRect`
/// placed at it. onValueChanged is raised with the new value on every change.
class Slider : public Selectable {
public:
    float minValue = 0; ///< the value at the left end
    float maxValue = 1; ///< the value at the right end
    float value = 0; ///< the current value
    bool wholeNumbers = false; ///< values round to integers
    Ref<RectTransform> fillRect; ///< stretched from the left to the value
    Ref<RectTransform> handleRect; ///< placed at the value
    WiredFloatEvent onValueChanged; ///< the new value, after every change

    /// The current value.
    float Value() const { return value; }
    /// Clamps (and rounds for whole numbers), then raises onValueChanged when it changed.
    void SetValue(float v);
    /// Same without raising onValueChanged.
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range, 0..1.
    float NormalizedValue() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool OnMove(NavDirection direction) override;
    void OnLayout() override;

    static void Describe(TypeBuilder<Slider>& t);

private:
    float Clamp(float v) const;
    void SetFromPointer(Vec2 position);
};

} // namespace rk::ui
