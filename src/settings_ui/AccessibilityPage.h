#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "settings_ui/SettingsRows.h"

#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

/// The Accessibility page of the settings: the interface scale (100 to 200 %), the colour-safe
/// palette, and the camera's shake and roll. It builds its rows under its object (which needs
/// a RectTransform) at creation. Each change applies at once and is saved:
///  - the scale and the palette to the interface (UiSystem), which carries them into every
///    later scene, and to the store ("InterfaceScale", "ColourSafePalette"), read at the next
///    start; under the palette, control states differ by brightness, a completed level's icon
///    takes a blue any eye tells from the others, and the player's rows on the board are marked;
///  - the camera switches to the store ("CameraShakeOff", "CameraRollOff"), which the ball's
///    camera effector and the follow camera read as they work.
class AccessibilityPage : public Component {
public:
    float fontSize = 26; ///< authored: text size of the rows, in canvas units

    /// The scales the page steps through, as fractions (1 is 100 %).
    static const std::vector<float>& Scales();

    void OnCreate() override; // builds the rows from the choices in force

    /// The interface scale, 1 to 2 (clamped).
    void SetInterfaceScale(float scale);
    /// The next of Scales after the current one, round to the first.
    void NextInterfaceScale();
    void SetColourSafe(bool on);
    void SetCameraShake(bool on);
    void SetCameraRoll(bool on);

    /// The rows, top to bottom (tests and navigation).
    const SettingsRow& ScaleRow() const { return scale_; }
    const SettingsRow& PaletteRow() const { return palette_; } ///< see ScaleRow
    const SettingsRow& ShakeRow() const { return shake_; } ///< see ScaleRow
    const SettingsRow& RollRow() const { return roll_; } ///< see ScaleRow

    static void Describe(TypeBuilder<AccessibilityPage>& t);

private:
    void Refresh();

    SettingsRow scale_, palette_, shake_, roll_;
    std::vector<Subscription> clicks_;
};

} // namespace rk
