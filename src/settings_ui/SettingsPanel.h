#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/SettingsWindow.h"

namespace rk {

/// The settings panel: a row of page buttons and three pages (graphics, audio, game) on one
/// canvas. Each page operation switches the canvas on and shows that page with the button
/// row, hiding the others, at once and from any state. Hide hides every window at once and
/// switches the canvas off `duration` seconds later; that switch-off is not cancelled by a
/// page opened meanwhile. Nothing is saved. The four operations are bound to buttons.
class SettingsPanel : public Component {
public:
    SettingsWindow buttons; ///< authored: the row of page buttons
    SettingsWindow graphics; ///< authored: the graphics page
    SettingsWindow audio; ///< authored: the audio page
    SettingsWindow game; ///< authored: the game page
    float duration = 1; ///< authored: seconds from Hide to the canvas switching off

    /// Shows the graphics page and the button row.
    void SetGraphics();
    /// Shows the audio page and the button row.
    void SetAudio();
    /// Shows the game page and the button row.
    void SetGame();
    /// Hides every window now and switches the canvas off after `duration`.
    void Hide();

    static void Describe(TypeBuilder<SettingsPanel>& t);

private:
    void Show(float graphicsAlpha, float audioAlpha, float gameAlpha);
    void SetCanvasEnabled(bool enabled);
};

} // namespace rk
