#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

namespace ui {
class Button;
class Graphic;
class Image;
class Text;
} // namespace ui

/// A widget that fades one graphic of its own object towards a target alpha: every frame the
/// alpha covers `lerpTime` × the frame's game time (capped at all of it) of the remaining
/// distance, so it approaches exponentially, never overshoots and stands still at time scale
/// 0 — unless `realTime` is set, for widgets that must move while the game is stopped (the
/// pause menu's), which fade by the frame's real time instead. The graphic faded is the button's target image if the object has a button, else its
/// image, else its text. An object with none of the three loses this component at creation.
class UIColorController : public Component {
public:
    float lerpTime = 4; ///< authored: share of the remaining distance covered per second
    float currentColorAlpha = 0; ///< authored: the target alpha, also given to the graphics at creation
    /// authored: while at or below the hidden alpha (0.05) a faded button ignores presses, a
    /// faded image deactivates its own object, and a faded text stops catching the pointer.
    bool disableObjectHidden = false;
    /// authored: fade by real frame time, unaffected by the time scale (the pause menu's widgets)
    bool realTime = false;

    /// Sets the target alpha to `colorAlpha` clamped to 0..1; the graphic moves there by itself.
    void SetColorAlpha(float colorAlpha);

    void OnCreate() override; // takes its graphics and gives them the target alpha
    void OnFrame() override; // one step of the fade

    static void Describe(TypeBuilder<UIColorController>& t);

private:
    ui::Graphic* FadedGraphic() const;

    Ref<ui::Text> currentText;
    Ref<ui::Button> currentButton;
    Ref<ui::Image> currentImage;
};

} // namespace rk
