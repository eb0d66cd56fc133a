#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiRect.h"

namespace rk {
template <class T>
class TypeBuilder;
} // namespace rk

namespace rk::ui {

class UiDrawList;
class Canvas;

/// Something drawn by the interface (a text, an image), which may also catch the pointer.
///
/// Drawn colour = color × the tint of the control that uses it as its target graphic (its
/// normal/hover/pressed/disabled colour) × the alpha of every CanvasGroup above it. Alpha
/// never decides hit tests by itself: a graphic catches the pointer when it is active and
/// enabled, raycastTarget is set, its canvas is enabled and no CanvasGroup above it stops
/// raycasts. A faded element that must stop reacting is switched off explicitly (see UiFade.h).
class Graphic : public UiElement {
public:
    Rgba color{1, 1, 1, 1}; ///< its own colour and alpha (what fades change)
    /// Whether it catches the pointer (covering what lies behind it).
    bool raycastTarget = true;

    /// Sets the colour's alpha, keeping red, green and blue.
    void SetAlpha(float alpha) { color.a = alpha; }
    /// The colour's alpha.
    float Alpha() const { return color.a; }

    /// The multiplier a control sets on its target graphic for its state (white: none).
    void SetTint(Rgba tint) { tint_ = tint; }
    /// The state tint in force.
    Rgba Tint() const { return tint_; }

    /// The rectangle in window pixels as of the last layout pass.
    UiRect ScreenRect() const { return screenRect_; }
    /// The alpha it was last drawn with: color × tint × enclosing groups.
    float DrawnAlpha() const { return color.a * tint_.a * groupAlpha_; }
    /// True when, as of the last layout pass, a pointer over it would be caught by it.
    bool CatchesPointer() const;
    /// The canvas it was last laid out under (nullptr before its first layout).
    Canvas* LaidOutCanvas() const { return canvas_; }

    /// Appends its triangles for the rectangle `rect` (pixels), with `color` already combined.
    virtual void Draw(UiDrawList& list, const UiRect& rect, Rgba drawColor, float scale) = 0;

    static void Describe(TypeBuilder<Graphic>& t);

protected:
    Graphic() : UiElement(UiKind::Graphic) {}

private:
    friend class UiSystem;
    Rgba tint_{1, 1, 1, 1};
    UiRect screenRect_;
    float groupAlpha_ = 1;
    bool groupBlocks_ = true;
    std::uint32_t laidOutFrame_ = 0;
    Canvas* canvas_ = nullptr;
};

} // namespace rk::ui
