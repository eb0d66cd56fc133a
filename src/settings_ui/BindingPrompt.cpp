/*
 * Builds a prompt's text from its format and the bindings in force. Refresh keeps a copy of both
 * and calls Fill, which asks KeysOf for the keys of each action it recognises. OnFrame compares
 * the copies with the live values, so the string is rebuilt only after one of them changed.
 */
#include "settings_ui/BindingPrompt.h"

#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace rk {

void BindingPrompt::Describe(TypeBuilder<BindingPrompt>& t) { t.Field("format", &BindingPrompt::format); }

std::string BindingPrompt::KeysOf(const InputBindings& bindings, InputAction action) {
    std::string text;
    for (int d = 0; d < 2; ++d)
        for (int i = 0; i < kBindingSlots; ++i) {
            const KeyCode key = bindings.Get({action, static_cast<BindingDevice>(d), i});
            if (key == KeyCode::None) continue;
            if (!text.empty()) text += " / ";
            text += KeyLabel(key);
            break; // the first of each device
        }
    return text.empty() ? "not bound" : text;
}

std::string BindingPrompt::Fill(std::string_view format, const InputBindings& bindings) {
    std::string out;
    size_t pos = 0;
    while (pos < format.size()) {
        const size_t open = format.find('{', pos);
        // An opening brace with no closing one ends the scan, and the rest is copied as written:
        // "Press {Jump" stays whole.
        const size_t close = open == std::string_view::npos ? open : format.find('}', open);
        if (close == std::string_view::npos) break;
        out += format.substr(pos, open - pos);
        const std::string_view name = format.substr(open + 1, close - open - 1);
        int action = 0;
        while (action < kInputActionCount && ActionName(static_cast<InputAction>(action)) != name) ++action;
        if (action < kInputActionCount) out += KeysOf(bindings, static_cast<InputAction>(action));
        else out += format.substr(open, close - open + 1);
        pos = close + 1;
    }
    // After a closing brace at the very end, pos equals the size, and substr gives an empty tail.
    out += format.substr(std::min(pos, format.size()));
    return out;
}

void BindingPrompt::OnCreate() { Refresh(); }

void BindingPrompt::OnFrame() {
    if (!(GetInput(*this).Bindings() == shown_) || format != shownFormat_) Refresh();
}

void BindingPrompt::Refresh() {
    // Both copies are taken even when the object has no Text, so the comparison in OnFrame settles
    // instead of failing on each frame.
    shown_ = GetInput(*this).Bindings();
    shownFormat_ = format;
    if (auto* text = GetComponent<ui::Text>()) text->text = Fill(format, shown_);
}

} // namespace rk
