/*
 * Builds the parts of a settings page made in code: a row is a caption with a value button, a note
 * is a centred line below the rows. Heights follow from the row number alone, so two rows given
 * the same index would overlap.
 */
#include "settings_ui/SettingsRows.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace rk {

namespace {
constexpr float kTop = 40;
constexpr float kLabelX = -190;
constexpr float kValueX = 210;
constexpr Vec2 kLabelSize{380, 44};
constexpr Vec2 kValueSize{360, 44};
} // namespace

void SettingsRow::Show(std::string_view text) const {
    if (ui::Text* t = value.Get()) t->text = std::string(text);
}

SettingsRow MakeSettingsRow(Scene& scene, SceneObject& page, const std::string& name, int index, std::string_view label, float fontSize) {
    // Row 0 lies at 40, row 1 at 96 and row 2 at 152.
    const float y = kTop + index * kSettingsRowHeight;
    ui::Text& caption =
        ui::MakeText(scene, name + "Label", &page, {0.5f, 0}, {kLabelX, y}, kLabelSize, label, fontSize, kSettingsTextColor);
    caption.alignment = ui::TextAlignment::MiddleLeft;
    // Made with an empty label; the returned row refers to that child text, and the caller fills
    // it through Show.
    ui::Button& button =
        ui::MakeButton(scene, name, &page, {0.5f, 0}, {kValueX, y}, kValueSize, "", fontSize, kSettingsButtonColor, kSettingsTextColor);
    return {Ref<ui::Button>(&button), Ref<ui::Text>(button.Owner().GetComponentInChildren<ui::Text>())};
}

ui::Text& MakeSettingsNote(Scene& scene, SceneObject& page, const std::string& name, int rows, std::string_view text, float fontSize) {
    // Where the next row would start, plus a gap of 10: after 3 rows that is 40 + 168 + 10 = 218.
    const float y = kTop + rows * kSettingsRowHeight + 10;
    ui::Text& note = ui::MakeText(scene, name, &page, {0.5f, 0}, {0, y}, {780, 44}, text, fontSize, kSettingsTextColor);
    note.alignment = ui::TextAlignment::MiddleCenter;
    return note;
}

} // namespace rk
