#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <vector>

namespace rk {

/// Tween fade of every text and image under one canvas, with the canvas switched on at once
/// for a visible alpha and off `duration` seconds after a fade to 0. A pending switch-off is
/// not cancelled by a later fade in. Before its first frame it fades to `startAlpha`.
class UITweenUser : public Component {
public:
    float startAlpha = 1; ///< authored: the alpha faded to before the first frame
    float duration = 1; ///< authored: tween length and switch-off delay, seconds of game time

    /// Tweens every collected text, then every image, to `amount` over `duration`; then
    /// enables this object's canvas (amount not 0) or schedules its switch-off (0).
    void SetAlpha(float amount);

    void OnCreate() override; // collects the texts and images below, inactive ones included
    void OnStart() override; // fades to startAlpha

    static void Describe(TypeBuilder<UITweenUser>& t);

private:
    std::vector<Ref<ui::Text>> texts;
    std::vector<Ref<ui::Image>> images;
};

} // namespace rk
