#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rk {

namespace ui {
class Button;
}
template <class T>
class TypeBuilder;

/// Owns the win buttons, hidden until the level is won. The live instance is reachable
/// class-wide; a later one replaces an earlier one, and one that is destroyed reads as none.
class UIController : public Component {
public:
    std::vector<Ref<ui::Button>> winButtons;  ///< authored: the buttons shown after the win

    /// Makes this the class-wide instance.
    void OnCreate() override;

    /// The live instance, or nullptr.
    static UIController* Instance();

    /// Logs "WinUIShowed" and activates the object of every win button; with no win buttons
    /// it logs the error "winButtons.Length == 0" and shows nothing.
    void ShowWinIcon();

    static void Describe(TypeBuilder<UIController>& t);

private:
    static Ref<UIController>& InstanceRef();
};

} // namespace rk
