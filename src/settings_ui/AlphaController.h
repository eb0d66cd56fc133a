#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rk {

/// Marks one interface element for OptimizedWorldCanvas: an image and a text, each the one on
/// this object when it has one, otherwise the authored one (either may be none).
class AlphaController : public Component {
public:
    /// The image to fade, or nullptr.
    ui::Image* Image() const { return image.Get(); }
    /// The text to fade, or nullptr.
    ui::Text* Text() const { return text.Get(); }

    void OnCreate() override; // prefers the image and text of its own object

    static void Describe(TypeBuilder<AlphaController>& t);

private:
    Ref<ui::Image> image;
    Ref<ui::Text> text;
};

} // namespace rk
