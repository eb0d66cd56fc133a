#pragma once

#include "platform/core/Event.h"
#include "platform/core/WiredEvent.h"
#include "platform/input/IClickable.h"
#include "platform/ui/Selectable.h"

namespace rk::ui {

/// A control that raises onClick when clicked (pointer released over it after pressing it)
/// or submitted from the keyboard, while interactable.
class Button : public Selectable, public IClickable {
public:
    /// Authored and code listeners of every click.
    WiredEvent<> onClick;

    /// Clicks the button as the player would (nothing when not interactable).
    void Press();

    Subscription SubscribeClick(std::function<void()> handler) override;

    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit() override;

    static void Describe(TypeBuilder<Button>& t);

private:
    Event<> clicked_;
};

} // namespace rk::ui
