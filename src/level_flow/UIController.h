#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rk {

namespace ui {
class Button;
}
template <class T>
class TypeBuilder;

/// Owns the win buttons, hidden until the level is won. A level has one, found through its
/// scene; one that is destroyed reads as none.
class UIController : public Component {
public:
    std::vector<Ref<ui::Button>> winButtons; ///< authored: the buttons shown after the win

    /// The scene's controller (the first in load order, active or not), or nullptr.
    static UIController* Of(const Scene& scene);

    /// Logs "WinUIShowed" and activates the object of every win button; with no win buttons
    /// it logs the error "winButtons.Length == 0" and shows nothing.
    void ShowWinIcon();

    static void Describe(TypeBuilder<UIController>& t);
};

} // namespace rk
