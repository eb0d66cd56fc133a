#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace rk {

template <class T>
class TypeBuilder;

/// The win screen's reveal of the leaderboard: Show hides the touch controls and brings up the
/// board panel and its Close button. Level completion finds it (inactive objects included) and
/// listens to Close.
class LeaderbordUI : public Component {
public:
    Ref<SceneObject> mobileInput; ///< authored: the on-screen touch controls, hidden by Show

    /// Hides `mobileInput` and activates the board panel and the object of Close; a missing
    /// reference is skipped.
    void Show();

    /// Authored: the button that leaves the board.
    ui::Button* Close() const { return close_.Get(); }
    /// Authored: the board panel.
    SceneObject* LeaderbordView() const { return leaderbordView_.Get(); }

    static void Describe(TypeBuilder<LeaderbordUI>& t);

private:
    Ref<ui::Button> close_;
    Ref<SceneObject> leaderbordView_;
};

} // namespace rk
