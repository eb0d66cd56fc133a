#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiRect.h"

namespace rk {
template <class T>
class TypeBuilder;
} // namespace rk

namespace rk::ui {

/// The rectangle of an interface object inside its parent's rectangle (the canvas's for the
/// top objects), in canvas units, with the top left as origin and y downwards:
///  - anchorMin / anchorMax: corners of the anchor box as fractions of the parent's rectangle
///    ((0, 0) its top left, (1, 1) its bottom right); equal anchors pin a point, apart ones stretch;
///  - sizeDelta: the size minus the anchor box's size (the plain size when the anchors meet);
///  - pivot: the point of the rectangle (fractions of its size) placed at anchoredPosition,
///    which is an offset from the anchor box's point at the same fractions.
/// An interface object without a RectTransform fills its parent's rectangle.
class RectTransform : public UiElement {
public:
    /// A 100 × 100 rectangle centred in its parent.
    RectTransform() : UiElement(UiKind::Rect) {}

    Vec2 anchorMin{0.5f, 0.5f}; ///< top left of the anchor box, fractions of the parent
    Vec2 anchorMax{0.5f, 0.5f}; ///< bottom right of the anchor box
    Vec2 pivot{0.5f, 0.5f}; ///< the rectangle's own reference point, fractions of its size
    Vec2 anchoredPosition{0, 0}; ///< the pivot's offset from the anchor box, units
    Vec2 sizeDelta{100, 100}; ///< size minus the anchor box's size, units

    /// The rectangle in window pixels as of the last layout pass (each frame, and before each
    /// injected pointer event).
    UiRect ScreenRect() const { return screenRect_; }
    /// The rectangle's size in canvas units as of the last layout pass.
    Vec2 Size() const { return scale_ > 0 ? screenRect_.Size() / scale_ : Vec2{0, 0}; }

    /// Anchors at the parent's corners with no margin: the rectangle fills its parent.
    void Stretch();
    /// Anchors and pivot at one point of the parent, with a fixed size.
    void Pin(Vec2 anchor, Vec2 position, Vec2 size);

    /// This rectangle in pixels, given the parent's rectangle in pixels and the canvas scale.
    UiRect Compute(const UiRect& parent, float scale) const;

    static void Describe(TypeBuilder<RectTransform>& t);

private:
    friend class UiSystem;
    UiRect screenRect_;
    float scale_ = 1;
};

} // namespace rk::ui
