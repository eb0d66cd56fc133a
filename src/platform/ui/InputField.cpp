/*
 * Keeps the edited text with a caret and an anchor, both counted in code points, and turns typed
 * text, keys and clicks into edits. The indexes become byte offsets just before the string is cut,
 * so that UTF-8 sequences stay whole. Typing, erasing and SetText finish in Changed, which updates
 * the text component and raises the event. A click or ActivateInputField opens an edit and saves
 * original_, and EndEdit closes it. OnLayout then brings the shown text, scroll and placeholder
 * into line before the selection and caret are drawn from the layout.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/InputCodecs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCodecs.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace rk::ui {

namespace {
/// `value` cut to `limit` code points (0: no limit).
void CutToLimit(std::string& value, int limit) {
    // The limit is turned into bytes first: with limit 2, "aéb" (4 bytes) is cut to 3 bytes, not
    // 2.
    if (limit > 0) value.resize(ByteOffsetOf(value, static_cast<size_t>(limit)));
}
} // namespace

int InputField::Length() const { return static_cast<int>(CodePointCount(text)); }

void InputField::SetText(std::string value) {
    CutToLimit(value, characterLimit);
    // Setting an equal text raises nothing, so a handler of onValueChanged may set the same text
    // again without recursing.
    if (value == text) return;
    text = std::move(value);
    caret_ = std::min(caret_, Length());
    anchor_ = std::min(anchor_, Length());
    Changed();
}

// The text component is not touched here; it receives the new text in the next OnLayout.
void InputField::SetTextWithoutNotify(std::string value) {
    CutToLimit(value, characterLimit);
    text = std::move(value);
    caret_ = std::min(caret_, Length());
    anchor_ = std::min(anchor_, Length());
}

void InputField::Changed() {
    // The component is updated before the event, so handlers find it already equal to the text.
    if (Text* t = textComponent.Get(); t && t->text != text) t->text = text;
    onValueChanged.Invoke(text);
}

void InputField::SetSelection(int anchor, int caret) {
    const int n = Length();
    anchor_ = std::clamp(anchor, 0, n);
    caret_ = std::clamp(caret, 0, n);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (!IsSelected()) Select();
    // An edit already under way keeps its original_, so Escape still goes back to the text from
    // its beginning.
    if (!editing_) {
        editing_ = true;
        original_ = text;
    }
    SetSelection(0, Length());
    // Restarts the blink with the caret visible; the clock is asked for only when the owner is in
    // a scene.
    caretTime_ = Owner().GetScene() ? GetTime().RealTime() : 0;
}

void InputField::DeactivateInputField() { EndEdit(false, false); }

void InputField::EndEdit(bool submitted, bool cancelled) {
    if (!editing_) return;
    // Cleared before any event is raised: a handler that disables or deselects the field comes
    // back into EndEdit, which then returns at once instead of ending the edit twice.
    editing_ = false;
    if (cancelled && text != original_) {
        text = original_;
        Changed();
    }
    anchor_ = caret_;
    // An onSubmit handler may destroy this field, so the reference is tested before its members
    // are used again.
    const Ref<InputField> self(this);
    if (submitted) onSubmit.Invoke(text);
    if (self) onEndEdit.Invoke(text);
}

void InputField::EraseSelection() {
    if (anchor_ == caret_) return;
    const int lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
    // In "aébc" with anchor 3 and caret 1 the byte offsets are 1 and 4: "éb" goes, "ac" stays and
    // the caret lands at 1. Raising the change is left to the caller.
    const size_t a = ByteOffsetOf(text, static_cast<size_t>(lo)), b = ByteOffsetOf(text, static_cast<size_t>(hi));
    text.erase(a, b - a);
    caret_ = anchor_ = lo;
}

void InputField::Insert(std::string_view typed) {
    // Only printable text; a line break only in a multi-line field.
    std::string clean;
    for (size_t pos = 0; pos < typed.size();) {
        const char32_t cp = NextCodePoint(typed, pos);
        // The line break is judged by multiLine alone because it would otherwise fall under the
        // control characters. A tab is dropped, so "a\tb" becomes "ab".
        if (cp == U'\n' ? !multiLine : (cp < 0x20 || cp == 0x7F)) continue;
        AppendUtf8(clean, cp);
    }
    const bool hadSelection = anchor_ != caret_;
    if (clean.empty() && !hadSelection) return;
    // Erasing comes before measuring the room, so that replaced characters count as free: a full
    // field of 10 with 3 selected takes 3 new ones.
    EraseSelection();
    if (characterLimit > 0) {
        const int room = std::max(0, characterLimit - Length());
        clean.resize(ByteOffsetOf(clean, static_cast<size_t>(room)));
    }
    const size_t at = ByteOffsetOf(text, static_cast<size_t>(caret_));
    text.insert(at, clean);
    caret_ = anchor_ = caret_ + static_cast<int>(CodePointCount(clean));
    // The limit may have cut the insertion to nothing; a full field without a selection then stays
    // unchanged and raises no event.
    if (!clean.empty() || hadSelection) Changed();
}

void InputField::HandleTypedText(std::string_view typed) {
    if (!editing_ || typed.empty()) return;
    caretTime_ = GetTime().RealTime();
    Insert(typed);
}

void InputField::HandleKey(KeyCode key, bool shift, bool control) {
    if (!editing_) return;
    caretTime_ = GetTime().RealTime();
    const int n = Length();
    // Without Shift the anchor follows the caret and the selection collapses; with Shift it stays
    // behind and the range stretches between them.
    const auto move = [&](int to) {
        caret_ = std::clamp(to, 0, n);
        if (!shift) anchor_ = caret_;
    };
    switch (key) {
    case KeyCode::Backspace:
        // With nothing selected, the code point before the caret is selected first, so both cases
        // share one erase: caret 3 removes index 2 and ends at 2. At 0 nothing happens.
        if (anchor_ == caret_ && caret_ > 0) anchor_ = caret_ - 1;
        if (anchor_ != caret_) {
            EraseSelection();
            Changed();
        }
        break;
    case KeyCode::Delete:
        if (anchor_ == caret_ && caret_ < n) anchor_ = caret_ + 1;
        if (anchor_ != caret_) {
            EraseSelection();
            Changed();
        }
        break;
    case KeyCode::LeftArrow:
        // A plain arrow with a selection jumps to that end of it rather than moving one step from
        // the caret.
        if (!shift && anchor_ != caret_) move(std::min(anchor_, caret_));
        else move(caret_ - 1);
        break;
    case KeyCode::RightArrow:
        if (!shift && anchor_ != caret_) move(std::max(anchor_, caret_));
        else move(caret_ + 1);
        break;
    case KeyCode::Home:
        move(0);
        break;
    case KeyCode::End:
        move(n);
        break;
    case KeyCode::A:
        if (control) SetSelection(0, n);
        break;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
        // In a multi-line field Return inserts a break, and Ctrl+Return submits.
        if (multiLine && !control) Insert("\n");
        else EndEdit(true, false);
        break;
    case KeyCode::Escape:
        EndEdit(false, true);
        break;
    default:
        break;
    }
}

int InputField::CaretIndexAt(Vec2 position) {
    Text* t = textComponent.Get();
    if (!t) return Length();
    const TextLayout& layout = t->Measure();
    const UiRect r = t->ScreenRect();
    // Subtracts the same rounded, scrolled origin that DrawSelection and DrawCaret add, so a click
    // maps to the position where the caret will appear.
    return static_cast<int>(layout.CaretIndexAt({position.x - std::round(r.x - t->Scroll()), position.y - std::round(r.y)}));
}

void InputField::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // A click during an edit just moves the caret; original_ must not be overwritten by
    // half-finished text.
    if (!editing_) {
        editing_ = true;
        original_ = text;
    }
    // The layout belongs to the text component, whose text may differ from this field's, so the
    // index is limited to the field's own length.
    const int at = std::min(CaretIndexAt(e.position), Length());
    SetSelection(at, at);
    caretTime_ = GetTime().RealTime();
}

void InputField::OnSubmit() {
    // Submitting during an edit must not select everything again.
    if (!editing_) ActivateInputField();
}

void InputField::OnDeselect() { EndEdit(false, false); }

// Ending the edit here keeps the text as typed and raises onEndEdit, so a disabled field is not
// left in editing state.
void InputField::OnDisable() {
    EndEdit(false, false);
    Selectable::OnDisable();
}

void InputField::OnLayout() {
    if (Text* t = textComponent.Get()) {
        if (t->text != text) t->text = text;
        t->wrap = multiLine; // one line runs on rather than breaking
        if (!multiLine) {
            // Scroll a line longer than the field so that the caret stays in view.
            const TextLayout& layout = t->Measure();
            const float width = t->ScreenRect().width;
            float scroll = t->Scroll();
            const float lineWidth = layout.lines.empty() ? 0 : layout.lines[0].left + layout.lines[0].width;
            const float caretX = layout.caret.empty()
                ? 0
                : layout.caret[static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(layout.caret.size()) - 1))].x;
            if (lineWidth <= width) scroll = 0;
            else {
                // Two pixels are kept for the caret itself. With width 100, a line of 150 and the
                // caret at 130, the scroll goes from 0 to 32, which puts the caret at 98; the
                // clamp below allows up to 52.
                if (caretX - scroll > width - 2) scroll = caretX - width + 2;
                if (caretX - scroll < 0) scroll = caretX;
                scroll = std::clamp(scroll, 0.0f, lineWidth - width + 2);
            }
            t->SetScroll(scroll, true);
        }
    }
    if (Graphic* p = placeholder.Get()) {
        const bool show = text.empty() && !editing_;
        if (p->Enabled() != show) p->SetEnabled(show);
    }
}

void InputField::DrawSelection(UiDrawList& list) const {
    const Text* t = textComponent.Get();
    if (!editing_ || !t || anchor_ == caret_) return;
    const TextLayout& layout = t->Layout();
    if (layout.caret.empty()) return;
    const UiRect r = t->ScreenRect();
    const float ox = std::round(r.x - t->Scroll()), oy = std::round(r.y);
    const int last = static_cast<int>(layout.caret.size()) - 1;
    // The clamp keeps the indexes inside the caret table when the layout has fewer positions than
    // the text; the loop reads i + 1, hence the bound at the last entry.
    const int lo = std::clamp(std::min(anchor_, caret_), 0, last), hi = std::clamp(std::max(anchor_, caret_), 0, last);
    for (int i = lo; i < hi; ++i) {
        const Vec2 a = layout.caret[static_cast<size_t>(i)], b = layout.caret[static_cast<size_t>(i + 1)];
        // A selected line break shows as a short block at the end of its line.
        const bool sameLine = layout.caretLine[static_cast<size_t>(i)] == layout.caretLine[static_cast<size_t>(i + 1)];
        const float right = sameLine ? b.x : a.x + layout.lineHeight * 0.25f;
        // Clips the quad to the text rectangle, since a scrolled line reaches beyond its sides.
        const float x0 = std::max(ox + a.x, r.x), x1 = std::min(ox + right, r.Right());
        if (x1 > x0) list.AddQuad({x0, oy + a.y, x1 - x0, layout.lineHeight}, {0, 0}, {1, 1}, selectionColor, nullptr);
    }
}

void InputField::DrawCaret(UiDrawList& list, float scale) const {
    const Text* t = textComponent.Get();
    if (!editing_ || !t || anchor_ != caret_) return;
    const TextLayout& layout = t->Layout();
    if (layout.caret.empty()) return;
    // Typing, keys and clicks reset caretTime_, so the caret stays visible right after each of
    // them; 2.7 s later the remainder is 0.7 and it is hidden.
    if (std::fmod(GetTime().RealTime() - caretTime_, 1.0) >= 0.6) return; // blinks: 0.6 s on, 0.4 s off
    const UiRect r = t->ScreenRect();
    const Vec2 c = layout.caret[static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(layout.caret.size()) - 1))];
    // The caret is 2 pixels wide at scale 1 and never thinner than 1, even when a small scale
    // rounds to 0.
    list.AddQuad({std::round(r.x - t->Scroll()) + c.x, std::round(r.y) + c.y, std::max(1.0f, std::round(scale * 2)), layout.lineHeight},
                 {0, 0}, {1, 1}, caretColor, nullptr);
}

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("multiLine", &InputField::multiLine)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("caretColor", &InputField::caretColor)
        .Field("selectionColor", &InputField::selectionColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSubmit", &InputField::onSubmit)
        .Method("SetText", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

} // namespace rk::ui
