#pragma once

#include "platform/core/Event.h"

#include <functional>

namespace rk {

/// A control that reports the player's clicks (the UI's button implements it), for code that
/// reacts to a click without depending on the widget itself.
class IClickable {
public:
    virtual ~IClickable() = default;
    /// Calls `handler` after every completed click on the control, while the returned
    /// Subscription lives; clicks on a control that is not interactable are not reported.
    [[nodiscard]] virtual Subscription SubscribeClick(std::function<void()> handler) = 0;
};

} // namespace rk
