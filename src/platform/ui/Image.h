#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/UiEnums.h"

namespace rk::ui {

class Sprite;

/// A sprite (or, without one, a plain rectangle) in the colour `color`, drawn over its
/// rectangle as its type says. A filled image shows `fillAmount` (0..1) of itself, growing by
/// `fillMethod` from `fillOrigin`: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
/// Radial360 0 bottom / 1 right / 2 top / 3 left, sweeping clockwise on screen when
/// `fillClockwise`. Its hit area is its whole rectangle, whatever the fill.
class Image : public Graphic {
public:
    const Sprite* sprite = nullptr; ///< the picture; none draws a plain rectangle
    ImageType imageType = ImageType::Simple; ///< how the sprite covers the rectangle
    FillMethod fillMethod = FillMethod::Horizontal; ///< how a filled image grows
    int fillOrigin = 0; ///< where the fill starts (see FillMethod)
    float fillAmount = 1; ///< shown part, 0..1 (clamped when drawn)
    bool fillClockwise = true; ///< radial fills turn clockwise on screen
    /// Keep the sprite's proportions (Simple and Filled), centred in the rectangle.
    bool preserveAspect = false;

    void Draw(UiDrawList& list, const UiRect& rect, Rgba drawColor, float scale) override;

    static void Describe(TypeBuilder<Image>& t);

private:
    void DrawSliced(UiDrawList& list, const UiRect& rect, Rgba drawColor, float scale) const;
    void DrawRadial(UiDrawList& list, const UiRect& rect, Rgba drawColor, float amount) const;
};

} // namespace rk::ui
