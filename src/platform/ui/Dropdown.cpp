/*
 * Keeps a chosen index in step with its caption and builds the option list as a temporary canvas.
 * Show measures the control on screen, converts to canvas units and creates a blocker, a panel and
 * one button per option. A click on an item goes to Choose, which closes the list, sets the value
 * and takes the focus back; a click on the blocker only calls Hide. list_ says whether the list is
 * open, and items_ holds its rows in option order.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/InputCodecs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCodecs.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace rk::ui {

// With three options 7 becomes 2 and -1 becomes 0. The empty case is separate because std::clamp
// needs a lower bound no greater than the upper one.
int Dropdown::Clamp(int index) const { return options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1); }

// Clamping comes before the comparison: with three options and value 2, a request for 9 raises
// nothing. Value and caption are updated before the event, so listeners read the new state.
void Dropdown::SetValue(int index) {
    index = Clamp(index);
    if (index == value) return;
    value = index;
    RefreshShownValue();
    onValueChanged.Invoke(index);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = Clamp(index);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    options.insert(options.end(), texts.begin(), texts.end());
    RefreshShownValue();
}

void Dropdown::AddOption(std::string text) {
    options.push_back(std::move(text));
    RefreshShownValue();
}

// The index is clamped for display only and value is not written. The text is assigned only when
// it differs, since this also runs on every layout.
void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    const int shown = Clamp(value);
    if (options.empty()) {
        if (!caption->text.empty()) caption->text.clear();
    } else if (caption->text != options[shown]) {
        caption->text = options[shown];
    }
}

// Picks up direct writes to the public value and options, which bypass the setters.
void Dropdown::OnLayout() { RefreshShownValue(); }

SceneObject* Dropdown::ListItem(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[index].Get();
}

void Dropdown::Show() {
    if (list_ || !IsInteractable() || !Owner().GetScene()) return;
    Scene& scene = *Owner().GetScene();
    const RectTransform* own = GetComponent<RectTransform>();
    // The topmost canvas above the dropdown sets the scale the list is laid out in.
    const Canvas* root = nullptr;
    // The walk goes on to the top of the hierarchy, so the last canvas found is the outermost.
    for (SceneObject* o = &Owner(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    if (!own || !root) return;
    const float scale = root->ScaleFactor() > 0 ? root->ScaleFactor() : 1;
    const UiRect r = own->ScreenRect();

    Canvas& canvas = ui::MakeCanvas(scene, Owner().Name() + " List", root->referenceResolution, root->sortOrder + 30000);
    // The list canvas copies the scaling settings so that its units match those of the root.
    canvas.scaleWithScreen = root->scaleWithScreen;
    canvas.matchWidthOrHeight = root->matchWidthOrHeight;
    canvas.scaleFactor = root->scaleFactor;
    canvas.navigation = true;
    SceneObject& listObject = canvas.Owner();
    list_ = Ref<SceneObject>(&listObject);

    // A clear full-window blocker behind the items: a click beside the list closes it.
    RectTransform& blocker = ui::MakeStretched(scene, "Blocker", &listObject);
    blocker.Owner().AddComponent<Image>().color = {0, 0, 0, 0};
    Button& close = blocker.Owner().AddComponent<Button>();
    // The listeners hold a Ref and test it, so a click does nothing once the dropdown is gone.
    const Ref<Dropdown> self(this);
    close.onClick.AddListener([self] {
        if (self) self->Hide();
    });

    // Screen pixels are divided by the scale to get canvas units: a 60 pixel control at scale 2
    // gives 30 unit rows.
    const float itemUnits = itemHeight > 0 ? itemHeight : r.height / scale;
    const float width = r.width / scale;
    const float total = itemUnits * static_cast<float>(options.size());
    float top = r.Bottom() / scale;
    // Below the dropdown, or above it when the window has no room below.
    const float screenHeight = System() ? System()->ScreenSize().y : 0;
    // On a 720 pixel screen at scale 1, a control from 600 to 630 with a 150 pixel list would
    // reach 780, so the list starts at 450. If it fits neither way, it stays below.
    if (screenHeight > 0 && r.Bottom() + total * scale > screenHeight && r.y - total * scale >= 0) top = r.y / scale - total;
    Image& panel = ui::MakeImage(scene, "Items", &listObject, {0, 0}, {r.x / scale, top}, {width, total}, listColor);
    panel.Owner().GetComponent<RectTransform>()->pivot = {0, 0};

    const float fontSize = captionText ? captionText->fontSize : itemUnits * 0.5f;
    items_.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        const bool chosen = static_cast<int>(i) == value;
        Image& back = ui::MakeImage(scene, "Item " + std::to_string(i), &panel.Owner(), {0, 0}, {0, itemUnits * static_cast<float>(i)},
                                    {width, itemUnits}, chosen ? Rgba{0.85f, 0.9f, 1, 1} : listColor);
        back.Owner().GetComponent<RectTransform>()->pivot = {0, 0};
        Button& item = back.Owner().AddComponent<Button>();
        item.colors.highlightedColor = {0.8f, 0.86f, 1, 1};
        item.colors.selectedColor = {0.8f, 0.86f, 1, 1};
        const int index = static_cast<int>(i);
        item.onClick.AddListener([self, index] {
            if (self) self->Choose(index);
        });
        if (chosen) {
            Image& mark = ui::MakeImage(scene, "Mark", &back.Owner(), {0, 0.5f}, {itemUnits * 0.5f, 0},
                                        {itemUnits * 0.5f, itemUnits * 0.5f}, itemTextColor, Sprite::Builtin("Checkmark"));
            // The mark and the label let the pointer through, so a click on them reaches the row's
            // button.
            mark.raycastTarget = false;
        }
        // The label starts one row height in, leaving a square for the mark: with 30 unit rows 200
        // wide it runs from 30 to 194.
        Text& label = ui::MakeText(scene, "Label", &back.Owner(), {0, 0}, {itemUnits, 0}, {width - itemUnits * 1.2f, itemUnits}, options[i],
                                   fontSize, itemTextColor);
        label.Owner().GetComponent<RectTransform>()->pivot = {0, 0};
        label.alignment = TextAlignment::MiddleLeft;
        label.wrap = false;
        label.raycastTarget = false;
        items_.emplace_back(&back.Owner());
        // Focus starts on the current option, so the keys move from there.
        if (chosen) item.Select();
    }
}

// The references are cleared before the object is torn down, so a nested Hide finds nothing to
// close.
void Dropdown::Hide() {
    SceneObject* list = list_.Get();
    list_.Reset();
    items_.clear();
    if (!list) return;
    list->SetActive(false);
    Destroy(*list);
}

// Visibility is read first and the list closed before SetValue, so listeners see a closed list.
// Choosing the current option still closes the list but raises no event.
void Dropdown::Choose(int index) {
    UiSystem* system = System();
    const bool visible = system && system->FocusVisible(); // closing the list drops its item's focus
    Hide();
    SetValue(index);
    if (system) system->SetSelected(this, visible);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (list_) Hide();
    else Show();
}

void Dropdown::OnSubmit() { Show(); }

// The list is a canvas of its own, not a child, so disabling the dropdown has to close it
// explicitly.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
    t.Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("listColor", &Dropdown::listColor)
        .Field("itemTextColor", &Dropdown::itemTextColor)
        .Method("SetValue", &Dropdown::SetValue)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide);
}

} // namespace rk::ui
