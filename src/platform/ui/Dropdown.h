#pragma once

#include "platform/core/WiredEvent.h"
#include "platform/ui/Selectable.h"

#include <string>
#include <vector>

namespace rk::ui {

class Button;
class Text;

/// A control showing one of its options (in captionText) that opens a list of all of them
/// when clicked or submitted; choosing an item selects it and closes the list, a click
/// beside the list (or Escape) closes it without a change. The list is a canvas of its own
/// drawn above every other (sort order of the dropdown's canvas + 30000), with one item per
/// option, the chosen one marked; its items take keyboard focus.
///
/// onValueChanged is raised with the new index on every change of the value, by the player
/// or by SetValue; setting the same value raises nothing. Values are clamped to the options.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options; ///< the texts offered, in order; the value indexes them
    int value = 0; ///< index of the chosen option
    Ref<Text> captionText; ///< shows the chosen option's text
    WiredIntEvent onValueChanged; ///< the new index, after every change
    /// Height of one item in canvas units (0: the dropdown's own height).
    float itemHeight = 0;
    Rgba listColor{0.97f, 0.97f, 0.97f, 1}; ///< background of the open list
    Rgba itemTextColor{0.1f, 0.1f, 0.12f, 1}; ///< labels and check mark of the list

    /// The chosen index.
    int Value() const { return value; }
    /// Chooses `index` (clamped); raises onValueChanged when it changed.
    void SetValue(int index);
    /// Chooses `index` (clamped) without raising onValueChanged.
    void SetValueWithoutNotify(int index);
    /// Removes every option; the value becomes 0 without an event.
    void ClearOptions();
    /// Appends options in order; the value stays.
    void AddOptions(const std::vector<std::string>& texts);
    /// Appends one option.
    void AddOption(std::string text);
    /// Shows the current option's text in captionText.
    void RefreshShownValue();

    /// Opens the list (nothing when it is open or the control is not interactable).
    void Show();
    /// Closes the list.
    void Hide();
    /// True while the list is open.
    bool IsExpanded() const { return static_cast<bool>(list_); }
    /// While open: the object of item `index` (its rectangle is where a click chooses it).
    SceneObject* ListItem(int index) const;

    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit() override;
    void OnLayout() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Dropdown>& t);

private:
    int Clamp(int index) const;
    void Choose(int index);

    Ref<SceneObject> list_;
    std::vector<Ref<SceneObject>> items_;
};

} // namespace rk::ui
