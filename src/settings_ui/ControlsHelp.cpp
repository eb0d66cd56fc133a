/*
 * Builds two columns of text once and afterwards rewrites only the right one. OnCreate keeps a
 * reference to each action's keys text in keys_, indexed by the action's number. Refresh fills
 * those texts from a fresh copy of the player's bindings, and OnFrame calls it again when the copy
 * no longer equals the input's.
 */
#include "settings_ui/ControlsHelp.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "settings_ui/SettingsRows.h"

namespace rk {

namespace {
// Row r sits at kTop + r * kLine, so row 2 is at 10 + 68 = 78.
constexpr float kTop = 10;
constexpr float kLine = 34;
constexpr float kActionX = -250;
constexpr float kKeysX = 160;
constexpr Vec2 kActionSize{300, 32};
constexpr Vec2 kKeysSize{520, 32};
} // namespace

void ControlsHelp::Describe(TypeBuilder<ControlsHelp>& t) { t.Field("fontSize", &ControlsHelp::fontSize); }

const std::array<std::pair<const char*, const char*>, 3>& ControlsHelp::FixedLines() {
    static const std::array<std::pair<const char*, const char*>, 3> lines = {{
        {"Full screen", "F11, Alt+Enter"},
        {"Menus: move", "Arrows, D-pad, stick"},
        {"Menus: choose / back", "Enter, Pad A / Esc, Pad B"},
    }};
    return lines;
}

// Lists every bound slot, one device after the other. The separator is added only once the text
// holds something, so an empty first slot leaves no stray comma.
std::string ControlsHelp::KeysOf(const InputBindings& bindings, InputAction action) {
    std::string text;
    for (int d = 0; d < 2; ++d)
        for (int i = 0; i < kBindingSlots; ++i) {
            const KeyCode key = bindings.Get({action, static_cast<BindingDevice>(d), i});
            if (key == KeyCode::None) continue;
            if (!text.empty()) text += ", ";
            text += KeyLabel(key);
        }
    return text.empty() ? "not bound" : text;
}

void ControlsHelp::OnCreate() {
    Scene& scene = GetScene();
    SceneObject* page = &Owner();
    const auto line = [&](const std::string& name, int row, std::string_view action, std::string_view keys) {
        const float y = kTop + row * kLine;
        ui::MakeText(scene, name, page, {0.5f, 0}, {kActionX, y}, kActionSize, action, fontSize, kSettingsTextColor).alignment =
            ui::TextAlignment::MiddleLeft;
        ui::Text& k = ui::MakeText(scene, name + "Keys", page, {0.5f, 0}, {kKeysX, y}, kKeysSize, keys, fontSize, kSettingsTextColor);
        k.alignment = ui::TextAlignment::MiddleLeft;
        return Ref<ui::Text>(&k);
    };
    // The keys texts start empty and get their content from the Refresh at the end, so creation
    // and later changes share one path.
    for (int a = 0; a < kInputActionCount; ++a) {
        const auto action = static_cast<InputAction>(a);
        keys_[a] = line(std::string(ActionName(action)), a, ActionLabel(action), "");
    }
    // The fixed lines continue from the row after the last action. Their references are dropped,
    // because their text does not change.
    int row = kInputActionCount;
    for (const auto& [what, keys] : FixedLines()) {
        line("Fixed" + std::to_string(row), row, what, keys);
        ++row;
    }
    Refresh();
}

void ControlsHelp::OnFrame() {
    if (!(GetInput(*this).PlayerBindings() == shown_)) Refresh();
}

void ControlsHelp::Refresh() {
    shown_ = GetInput(*this).PlayerBindings();
    for (int a = 0; a < kInputActionCount; ++a)
        if (ui::Text* t = keys_[a].Get()) t->text = KeysOf(shown_, static_cast<InputAction>(a));
}

// Reads what the text object holds, not the bindings. An empty string means there is no such text,
// which differs from "not bound".
std::string ControlsHelp::Shown(InputAction action) const {
    const ui::Text* t = keys_[static_cast<int>(action)].Get();
    return t ? t->text : std::string();
}

} // namespace rk
