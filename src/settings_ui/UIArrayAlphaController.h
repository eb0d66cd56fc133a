#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/UIColorController.h"

#include <vector>

namespace rk {

/// A group of fading widgets whose targets are set together. Before its first frame it gives
/// every member the target `alphaStart`, so members start at their own authored alpha and
/// fade to it.
class UIArrayAlphaController : public Component {
public:
    std::vector<Ref<UIColorController>> uiColorControllers; ///< authored: the members
    float alphaStart = 0; ///< authored: the target given before the first frame
    /// authored: replace the members before the first frame by every widget on this object
    /// and on the active objects below it (widgets under inactive objects are left out).
    bool getInChildrens = false;

    /// Gives every member, in order, the target `alpha` clamped to 0..1 and returns at once;
    /// each member then fades by itself. Members destroyed meanwhile are skipped.
    void SetArrayAlpha(float alpha);

    void OnStart() override; // collects the members if asked, then sets alphaStart

    static void Describe(TypeBuilder<UIArrayAlphaController>& t);
};

} // namespace rk
