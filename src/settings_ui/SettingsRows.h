#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>

namespace rk {

class Scene;
class SceneObject;

namespace ui {
class Button;
class Text;
} // namespace ui

/// One row of a settings page built in code: a label on the left and, on the right, a button
/// that shows the current value and steps it when pressed (clicked, or Return / the gamepad's
/// south button while focused). The rows of a page stack from its top, `kSettingsRowHeight`
/// apart, within about 800 units, so a page fits a 1920 × 1080 canvas at twice the scale.
struct SettingsRow {
    Ref<ui::Button> button;
    Ref<ui::Text> value; ///< the button's label

    /// Shows `text` as the row's value.
    void Show(std::string_view text) const;
};

inline constexpr float kSettingsRowHeight = 56;

/// Builds row number `index` (0 at the top) under `page`, named `name`.
SettingsRow MakeSettingsRow(Scene& scene, SceneObject& page, const std::string& name, int index, std::string_view label, float fontSize);
/// A line of text under the rows, after `rows` of them (help, or what a change did).
ui::Text& MakeSettingsNote(Scene& scene, SceneObject& page, const std::string& name, int rows, std::string_view text, float fontSize);

/// The page's text colour: white, far above 4.5:1 against the pages' dark panels and the
/// buttons' blue.
inline constexpr Rgba kSettingsTextColor{1, 1, 1, 1};
/// The value buttons' colour: a dark blue that white text reads on (about 6.6:1).
inline constexpr Rgba kSettingsButtonColor{0.15f, 0.3f, 0.62f, 1};

} // namespace rk
