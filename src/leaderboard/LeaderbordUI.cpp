/*
 * Swaps the touch controls for the board panel. Show only switches objects on and off and asks for
 * no entries itself.
 */
#include "leaderboard/LeaderbordUI.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void LeaderbordUI::Describe(TypeBuilder<LeaderbordUI>& t) {
    t.Field("mobileInput", &LeaderbordUI::mobileInput)
        .Field("Close", &LeaderbordUI::close_)
        .Field("LeaderbordView", &LeaderbordUI::leaderbordView_)
        .Method("Show", &LeaderbordUI::Show);
}

void LeaderbordUI::Show() {
    if (mobileInput) mobileInput->SetActive(false);
    if (leaderbordView_) leaderbordView_->SetActive(true);
    // close_ refers to the button component, so the object that owns it is what gets activated.
    if (close_) close_->Owner().SetActive(true);
}

} // namespace rk
