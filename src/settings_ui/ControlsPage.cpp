/*
 * Edits a working copy of the player's bindings and passes it on after each accepted change. A
 * click calls StartRebind, OnFrame looks for a fitting key on later frames, and Accept either
 * stores that key or parks it in pendingConflict_ until it is pressed again. ApplyAndSave hands
 * the whole copy to the input and the store, while Refresh redraws the buttons and the status
 * line. listening_ steers all this: while it is empty, OnFrame does nothing.
 */
#include "settings_ui/ControlsPage.h"

#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

namespace {
// About 890 × 470 units, so that the page fits a 1920 × 1080 canvas at twice the interface
// scale (960 × 540 units) with room for a title.
constexpr float kRowHeight = 40;
constexpr float kTop = 56;
constexpr float kLabelX = -333;
// Indexed by device * kBindingSlots + index: the first gamepad slot is entry 2, at 207. The step
// of 180 between the devices, against 160 within one, sets the two groups apart.
constexpr float kSlotX[2 * kBindingSlots] = {-133, 27, 207, 367};
constexpr Vec2 kSlotSize{150, 36};
constexpr Rgba kText{1, 1, 1, 1};
constexpr Rgba kSlotColor{0.18f, 0.36f, 0.72f, 1};
/// Conflicts are marked by a pattern word as well as a colour, so they read without colour.
constexpr Rgba kConflictColor{0.75f, 0.28f, 0.1f, 1};
constexpr Rgba kListeningColor{0.08f, 0.45f, 0.24f, 1}; // white reads on it at 5.9:1

std::string SlotText(const InputBindings& b, BindingSlot s) {
    const KeyCode key = b.Get(s);
    return std::string(KeyLabel(key));
}

std::string DeviceWord(BindingDevice d) { return d == BindingDevice::Keyboard ? "key" : "button"; }
} // namespace

// Gives each slot its own place in buttons_ and labels_, by action, then device, then index. With
// two slots per device, action 3, device 1, index 1 gives (3 * 2 + 1) * 2 + 1 = 15. The index must
// be below kBindingSlots, or the result runs into the next device's slots.
int ControlsPage::SlotIndex(BindingSlot s) {
    return (static_cast<int>(s.action) * 2 + static_cast<int>(s.device)) * kBindingSlots + s.index;
}

void ControlsPage::Describe(TypeBuilder<ControlsPage>& t) { t.Field("fontSize", &ControlsPage::fontSize); }

void ControlsPage::OnCreate() {
    // Copied before the rows are made, because the button captions are read from it.
    bindings_ = GetInput(*this).PlayerBindings();
    Scene& scene = GetScene();
    SceneObject* page = &Owner();
    ui::MakeText(scene, "Keyboard", page, {0.5f, 0}, {(kSlotX[0] + kSlotX[1]) / 2, 10}, {310, 40}, "Keyboard", fontSize, kText);
    ui::MakeText(scene, "Gamepad", page, {0.5f, 0}, {(kSlotX[2] + kSlotX[3]) / 2, 10}, {310, 40}, "Gamepad", fontSize, kText);
    for (int a = 0; a < kInputActionCount; ++a) {
        const auto action = static_cast<InputAction>(a);
        const float y = kTop + a * kRowHeight;
        ui::MakeText(scene, std::string(ActionName(action)), page, {0.5f, 0}, {kLabelX, y}, {220, 36}, ActionLabel(action), fontSize, kText)
            .alignment = ui::TextAlignment::MiddleLeft;
        for (int d = 0; d < 2; ++d)
            for (int i = 0; i < kBindingSlots; ++i) {
                const BindingSlot slot{action, static_cast<BindingDevice>(d), i};
                const std::string name = std::string(ActionName(action)) + (d ? "Pad" : "Key") + std::to_string(i);
                ui::Button& b = ui::MakeButton(scene, name, page, {0.5f, 0}, {kSlotX[d * kBindingSlots + i], y}, kSlotSize,
                                               SlotText(bindings_, slot), fontSize, kSlotColor);
                buttons_[SlotIndex(slot)] = Ref<ui::Button>(&b);
                labels_[SlotIndex(slot)] = Ref<ui::Text>(b.Owner().GetComponentInChildren<ui::Text>());
                // The handler captures this, so its subscription is kept as a member and ends with
                // the page. The slot is captured by value, since the loop variable is gone by the
                // time of a click.
                clicks_.push_back(b.SubscribeClick([this, slot] { StartRebind(slot); }));
            }
    }
    // The bottom line follows the number of actions, so a new action moves the reset button and
    // the status line down by one row.
    const float bottom = kTop + kInputActionCount * kRowHeight + 8;
    ui::Button& reset =
        ui::MakeButton(scene, "ResetToDefaults", page, {0.5f, 0}, {kSlotX[3] - 35, bottom}, {220, 40}, "Reset to defaults", fontSize);
    reset_ = Ref<ui::Button>(&reset);
    clicks_.push_back(reset.SubscribeClick([this] { ResetToDefaults(); }));
    statusText_ = Ref<ui::Text>(&ui::MakeText(scene, "Status", page, {0.5f, 0}, {-110, bottom}, {640, 40}, "", fontSize, kText));
    Refresh();
}

ui::Button* ControlsPage::ButtonOf(BindingSlot slot) const { return buttons_[SlotIndex(slot)].Get(); }

void ControlsPage::StartRebind(BindingSlot slot) {
    if (listening_ == slot) return; // the submit that started it, seen again
    listening_ = slot;
    listenFrame_ = GetServices().GetTime().FrameCount();
    // A key parked for another slot must not count as already confirmed for this one.
    pendingConflict_ = KeyCode::None;
    status_ = std::string(ActionLabel(slot.action)) + ": press a " + DeviceWord(slot.device) + " (Escape cancels)";
    Refresh();
}

void ControlsPage::CancelRebind() {
    listening_.reset();
    pendingConflict_ = KeyCode::None;
    status_.clear();
    Refresh();
}

void ControlsPage::ResetToDefaults() {
    // A rebinding in progress is dropped first; otherwise the next key pressed would replace one
    // of the restored defaults.
    listening_.reset();
    pendingConflict_ = KeyCode::None;
    bindings_ = InputBindings::Defaults();
    ApplyAndSave();
    status_ = "Every binding is back to its default";
    Refresh();
}

void ControlsPage::OnFrame() {
    if (!listening_) return;
    // The key or click that started listening belongs to the button, not to the binding.
    if (GetServices().GetTime().FrameCount() == listenFrame_) return;
    const KeySet& down = GetInput(*this).State().down;
    // Tested before the scan, so Escape cancels even when another key goes down in the same frame.
    if (down[static_cast<size_t>(KeyCode::Escape)]) {
        CancelRebind();
        return;
    }
    // When several fitting keys go down in one frame, the one with the lowest code is taken. Keys
    // that do not fit are passed over and listening goes on.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        if (!down[static_cast<size_t>(k)]) continue;
        const auto key = static_cast<KeyCode>(k);
        const bool fits = listening_->device == BindingDevice::Keyboard ? BindableOnKeyboard(key) : DeviceOf(key) == BindingDevice::Gamepad;
        if (fits) {
            Accept(*listening_, key);
            return;
        }
    }
}

// Suppose the slot holds Space and the player presses P, which another action has. The first press
// only parks P and returns, still listening. A second P gives Space to the other action and P to
// this slot. A different key in between is checked afresh, and is taken at once if nothing else
// uses it.
void ControlsPage::Accept(BindingSlot slot, KeyCode key) {
    const std::vector<BindingSlot> conflicts = bindings_.ConflictsWith(slot.action, key);
    if (!conflicts.empty() && pendingConflict_ != key) {
        pendingConflict_ = key;
        status_ = std::string(KeyLabel(key)) + " is already bound to " + std::string(ActionLabel(conflicts.front().action)) + ": press " +
            std::string(KeyLabel(key)) + " again to swap them, another " + DeviceWord(slot.device) + " to use that, Escape to cancel";
        Refresh();
        return;
    }
    // A confirmed conflict swaps: the other action gets the key this slot had.
    const KeyCode previous = bindings_.Get(slot);
    // Only the first conflicting slot receives the old key and the others are emptied, since
    // handing it to several would create a new conflict. If this slot was empty, the first one
    // ends up empty too. The old key has to be read before the slot is overwritten below.
    for (size_t i = 0; i < conflicts.size(); ++i) bindings_.Set(conflicts[i], i == 0 ? previous : KeyCode::None);
    bindings_.Set(slot, key);
    listening_.reset();
    pendingConflict_ = KeyCode::None;
    status_ = std::string(ActionLabel(slot.action)) + ": " + std::string(KeyLabel(key));
    // Read after the swap, so the message names the key the other action has now.
    if (!conflicts.empty())
        status_ += ", and " + std::string(ActionLabel(conflicts.front().action)) + ": " + SlotText(bindings_, conflicts.front());
    ApplyAndSave();
    Refresh();
}

void ControlsPage::ApplyAndSave() {
    GetInput(*this).SetPlayerBindings(bindings_);
    const SaveSystem save = SaveSystem::Of(*this);
    // A swap changes more than one action and a reset can change them all, so every action's text
    // is written instead of tracking which ones changed.
    for (int a = 0; a < kInputActionCount; ++a) {
        const auto action = static_cast<InputAction>(a);
        save.SaveString(SaveKeys::BindingKey(ActionName(action)), bindings_.Encode(action));
    }
}

void ControlsPage::Refresh() {
    // Conflicts are worked out over the whole set, so a clash that was already in the loaded
    // bindings is marked too, not just one made on this page.
    const std::vector<BindingSlot> conflicts = bindings_.Conflicts();
    for (int a = 0; a < kInputActionCount; ++a)
        for (int d = 0; d < 2; ++d)
            for (int i = 0; i < kBindingSlots; ++i) {
                const BindingSlot slot{static_cast<InputAction>(a), static_cast<BindingDevice>(d), i};
                ui::Button* b = buttons_[SlotIndex(slot)].Get();
                ui::Text* label = labels_[SlotIndex(slot)].Get();
                if (!b || !label) continue;
                bool conflict = false;
                for (const BindingSlot& c : conflicts) conflict = conflict || c == slot;
                // False for every slot while listening_ is empty. Listening takes precedence over
                // a conflict in both the caption and the colour.
                const bool listening = listening_ == slot;
                label->text = listening ? "..." : SlotText(bindings_, slot) + (conflict ? " (!)" : "");
                if (ui::Graphic* g = b->targetGraphic.Get())
                    g->color = listening ? kListeningColor : conflict ? kConflictColor : kSlotColor;
            }
    if (ui::Text* s = statusText_.Get()) s->text = status_;
}

} // namespace rk
