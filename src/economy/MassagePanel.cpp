/*
 * Fills in one copy of the dialog: the message, what its buttons do and, if asked, their labels.
 * Any part not assigned in the template is skipped.
 */
#include "economy/MassagePanel.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rk {

void MassagePanel::Describe(TypeBuilder<MassagePanel>& t) {
    t.Field("massageText", &MassagePanel::massageText).Field("accept", &MassagePanel::accept).Field("cancel", &MassagePanel::cancel);
}

// Listeners are added, not replaced, so a second call on the same dialog would run both sets on a
// click. An empty operation leaves its button without a new listener.
void MassagePanel::Initialize(const std::string& massage, std::function<void()> onAccepted, std::function<void()> onCanceled) {
    if (ui::Text* text = massageText.Get()) text->text = massage;
    // The listeners go with the dialog: its buttons are destroyed with it.
    if (ui::Button* button = accept.Get(); button && onAccepted) button->onClick.AddListener(std::move(onAccepted));
    if (ui::Button* button = cancel.Get(); button && onCanceled) button->onClick.AddListener(std::move(onCanceled));
}

// Optional: without this call the labels stay as the template has them.
void MassagePanel::SetButtonNames(const std::string& acceptName, const std::string& canselName) {
    if (ui::Button* button = accept.Get())
        if (ui::Text* label = button->Owner().GetComponentInChildren<ui::Text>(true)) label->text = acceptName;
    if (ui::Button* button = cancel.Get())
        if (ui::Text* label = button->Owner().GetComponentInChildren<ui::Text>(true)) label->text = canselName;
}

} // namespace rk
