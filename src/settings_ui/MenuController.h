#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/input/KeyCode.h"
#include "platform/render/ImageEffects.h"
#include "settings_ui/UIColorController.h"

#include <cstdint>
#include <vector>

namespace rk {

/// The pause menu, opened and closed by a key, and opened when the window loses the focus or
/// is minimised (Input::FocusLost), so a game left behind other windows waits. Open: its widgets fade in, the blur grows
/// towards size 10 and game time stands still. Closed: its widgets fade out, game time runs
/// at scale 1 and the blur shrinks towards 0, switching off once at most 0.01. The time scale
/// is written every frame in both states, so while this component runs it overrides any
/// other scale (from the next frame on, as every scale change does).
class MenuController : public Component {
public:
    Ref<Blur> blur; ///< authored: the blur whose size and switch are driven
    /// authored: a fixed key that opens and closes the menu; None (the default) takes the
    /// player's pause bindings (Tab, Escape and the gamepad's Start unless rebound)
    KeyCode controllButton = KeyCode::None;
    std::vector<Ref<UIColorController>> uiColorControllers; ///< authored: the menu's widgets

    /// True while the menu is open.
    bool MenuState() const { return menuState; }
    /// Opens the menu (bindable: a button, a canvas's back action); nothing when open.
    void Open();
    /// Closes the menu (bindable: its Resume button, its canvas's back action); nothing when closed.
    void Close();
    /// Opens or closes the menu as its key does (nothing when it already is so); bindable.
    void SetMenuState(bool open);

    void OnFrame() override; // the key, the blur and the time scale

    static void Describe(TypeBuilder<MenuController>& t);

private:
    bool menuState = false;
    std::uint64_t changedFrame_ = 0; ///< the frame Open or Close last changed the state
};

} // namespace rk
