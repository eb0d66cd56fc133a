#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/input/KeyCode.h"
#include "platform/render/ImageEffects.h"
#include "settings_ui/UIColorController.h"

#include <vector>

namespace rk {

/// The pause menu, opened and closed by a key. Open: its widgets fade in, the blur grows
/// towards size 10 and game time stands still. Closed: its widgets fade out, game time runs
/// at scale 1 and the blur shrinks towards 0, switching off once at most 0.01. The time scale
/// is written every frame in both states, so while this component runs it overrides any
/// other scale (from the next frame on, as every scale change does).
class MenuController : public Component {
public:
    Ref<Blur> blur;                      ///< authored: the blur whose size and switch are driven
    /// authored: a fixed key that opens and closes the menu; None (the default) takes the
    /// player's pause bindings (Tab, Escape and the gamepad's Start unless rebound)
    KeyCode controllButton = KeyCode::None;
    KeyCode otherButton = KeyCode::None;    ///< authored: with a fixed key, a second key that does the same
    std::vector<Ref<UIColorController>> uiColorControllers;  ///< authored: the menu's widgets

    /// True while the menu is open.
    bool MenuState() const { return menuState; }
    /// Opens or closes the menu as its key does (nothing when it already is so); bound to the
    /// menu's Resume button.
    void SetMenuState(bool open);

    void OnFrame() override;  // the key, the blur and the time scale

    static void Describe(TypeBuilder<MenuController>& t);

private:
    bool menuState = false;
};

} // namespace rk
