#pragma once

#include "platform/core/Math.h"

namespace rk {
template <class T>
class TypeBuilder;
} // namespace rk

namespace rk::ui {

/// The tints a control puts on its target graphic in each of its states, each multiplied by
/// colorMultiplier. They multiply the graphic's own colour, so fades of that colour and the
/// state tints never overwrite each other.
struct ColorBlock {
    Rgba normalColor{1, 1, 1, 1}; ///< at rest
    Rgba highlightedColor{0.96f, 0.96f, 0.96f, 1}; ///< the pointer is over it
    Rgba pressedColor{0.78f, 0.78f, 0.78f, 1}; ///< held down
    Rgba selectedColor{0.96f, 0.96f, 0.96f, 1}; ///< keyboard focus (shown after a navigation key)
    Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f}; ///< not interactable
    float colorMultiplier = 1; ///< scales every tint, alpha included

    /// The tints of the colour-safe palette: grey levels far enough apart that the states read
    /// by brightness alone, whatever hues a scene authored.
    static ColorBlock ColourSafe();

    static void Describe(TypeBuilder<ColorBlock>& t);
};

} // namespace rk::ui
