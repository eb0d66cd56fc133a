/*
 * Pointer clicks and submits both go through Press, which invokes onClick first and then raises
 * the event behind SubscribeClick.
 */
#include "platform/ui/Button.h"

#include "platform/data/TypeDescription.h"

namespace rk::ui {

void Button::Press() {
    if (!IsInteractable()) return;
    // An onClick listener may destroy this button, so clicked_ is touched only if self still
    // holds.
    const Ref<Button> self(this);
    onClick.Invoke();
    if (self) clicked_.Raise();
}

Subscription Button::SubscribeClick(std::function<void()> handler) { return clicked_.Subscribe(std::move(handler)); }

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::OnSubmit() { Press(); }

void Button::Describe(TypeBuilder<Button>& t) { t.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press); }

} // namespace rk::ui
