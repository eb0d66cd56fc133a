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
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    WiredIntEvent onValueChanged;
    /// Height of one item in canvas units (0: the dropdown's own height).
    float itemHeight = 0;
    Rgba listColor{0.97f, 0.97f, 0.97f, 1};
    Rgba itemTextColor{0.1f, 0.1f, 0.12f, 1};

    int Value() const { return value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// Removes every option; the value becomes 0 without an event.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(std::string text);
    /// Shows the current option's text in captionText.
    void RefreshShownValue();

    /// Opens the list (nothing when it is open or the control is not interactable).
    void Show();
    /// Closes the list.
    void Hide();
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
