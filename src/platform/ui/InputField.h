#pragma once

#include "platform/core/WiredEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace rk::ui {

class Graphic;
class Text;
class UiDrawList;

/// A one-line (or, with multiLine, several-line) text entry shown in textComponent, with
/// `placeholder` shown while it is empty and not being edited.
///
/// Editing starts with a click (the caret goes where it was clicked) or submit; it ends with
/// Return (raises onSubmit, then onEndEdit), Escape (restores the text it had when editing
/// began, raises onEndEdit), or a click elsewhere (onEndEdit). While editing, typed text goes
/// in at the caret, replacing the selection; Backspace/Delete, Left/Right/Home/End move or
/// erase, with Shift they extend the selection, Ctrl+A selects everything. characterLimit
/// (code points; 0 for none) bounds typed and set text alike. onValueChanged is raised after
/// every change of the text, typed or set through SetText.
class InputField : public Selectable {
public:
    std::string text; ///< the entered text (UTF-8)
    int characterLimit = 0; ///< most code points the text may hold; 0 for no limit
    bool multiLine = false; ///< Return breaks the line instead of submitting
    Ref<Text> textComponent; ///< shows the text (kept equal to it)
    Ref<Graphic> placeholder; ///< shown while empty and not edited
    Rgba caretColor{0.1f, 0.1f, 0.12f, 1}; ///< the caret
    Rgba selectionColor{0.65f, 0.8f, 1, 0.75f}; ///< behind selected text
    WiredStringEvent onValueChanged; ///< the text, after every change
    WiredStringEvent onEndEdit; ///< the text, when an edit ends (any way)
    WiredStringEvent onSubmit; ///< the text, when Return ends an edit (before onEndEdit)

    /// Sets the text (cut to the limit); raises onValueChanged when it changed.
    void SetText(std::string value);
    /// Sets the text (cut to the limit) without raising onValueChanged.
    void SetTextWithoutNotify(std::string value);

    /// True while being edited.
    bool IsFocused() const { return editing_; }
    /// Starts editing with everything selected.
    void ActivateInputField();
    /// Ends editing as a click elsewhere does.
    void DeactivateInputField();

    /// Caret and selection as code point indexes: the selection lies between the anchor and
    /// the caret (empty when they are equal).
    int CaretPosition() const { return caret_; }
    int SelectionAnchor() const { return anchor_; } ///< see CaretPosition
    /// Sets both ends (clamped to the text).
    void SetSelection(int anchor, int caret);

    /// Typed text while editing (UTF-8).
    void HandleTypedText(std::string_view typed);
    /// A key that went down while editing, with the modifier state of that frame.
    void HandleKey(KeyCode key, bool shift, bool control);

    /// The selection's quads, drawn behind the text while editing.
    void DrawSelection(UiDrawList& list) const;
    /// The blinking caret, drawn over the text while editing with nothing selected.
    void DrawCaret(UiDrawList& list, float scale) const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnSubmit() override;
    void OnDeselect() override;
    void OnDisable() override;
    void OnLayout() override;

    static void Describe(TypeBuilder<InputField>& t);

private:
    void Insert(std::string_view typed);
    void EraseSelection();
    void Changed();
    void EndEdit(bool submitted, bool cancelled);
    int Length() const;
    int CaretIndexAt(Vec2 position);

    bool editing_ = false;
    int caret_ = 0;
    int anchor_ = 0;
    std::string original_;
    double caretTime_ = 0;
};

} // namespace rk::ui
