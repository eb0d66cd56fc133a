/*
 * Adds the interface toolkit's component classes to the registry it is given, one Component call
 * per class, and keeps no state of its own.
 */
#include "platform/ui/UiTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/PerformanceOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rk {

void RegisterUiTypes(TypeRegistry& registry) {
    // The type argument is all that each call passes, so a new component needs its header included
    // above, a line here and its name in the list in UiTypes.h.
    registry.Component<ui::RectTransform>();
    registry.Component<ui::Canvas>();
    registry.Component<ui::CanvasGroup>();
    registry.Component<ui::Text>();
    registry.Component<ui::Image>();
    registry.Component<ui::Button>();
    registry.Component<ui::Toggle>();
    registry.Component<ui::Slider>();
    registry.Component<ui::Dropdown>();
    registry.Component<ui::InputField>();
    registry.Component<ui::OnScreenJoystick>();
    registry.Component<ui::PerformanceOverlay>();
}

} // namespace rk
