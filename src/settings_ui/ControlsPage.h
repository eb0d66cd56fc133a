#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/input/InputBindings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

namespace ui {
class Button;
class Text;
} // namespace ui

/// The Controls page of the settings: one row per action with its two keyboard keys and two
/// gamepad buttons, press-to-rebind, and a reset to the defaults. It builds its own rows under
/// its object (which needs a RectTransform) at creation, from the player's bindings in force.
///
/// Clicking a binding listens for the next key of that binding's device (Escape cancels; mouse
/// buttons are never taken). A key already bound to another action is not taken at once: the
/// page names the conflict and waits; the same key pressed again swaps the two bindings, any
/// other key is tried instead. Every accepted change goes to the input at once and to the store
/// (one text key per action, see SaveKeys::BindingKey), so the next start has it too.
class ControlsPage : public Component {
public:
    float fontSize = 22; ///< authored: text size of the rows, in canvas units

    void OnCreate() override; // builds the rows from the bindings in force
    void OnFrame() override; // takes the key a rebinding waits for

    /// Starts listening for a new key for `slot` (what clicking its button does).
    void StartRebind(BindingSlot slot);
    /// Stops listening, changing nothing.
    void CancelRebind();
    /// Puts every binding back to the defaults, applies and saves them.
    void ResetToDefaults();

    /// The slot a rebinding listens for, if any.
    const std::optional<BindingSlot>& Listening() const { return listening_; }
    /// The line under the rows: what the page waits for, or the conflict it found.
    const std::string& StatusText() const { return status_; }
    /// The button of `slot` (tests and navigation).
    ui::Button* ButtonOf(BindingSlot slot) const;
    /// The reset button.
    ui::Button* ResetButton() const { return reset_.Get(); }
    /// The bindings the page shows.
    const InputBindings& Shown() const { return bindings_; }

    static void Describe(TypeBuilder<ControlsPage>& t);

private:
    void Accept(BindingSlot slot, KeyCode key);
    void ApplyAndSave();
    void Refresh();
    static int SlotIndex(BindingSlot slot);

    InputBindings bindings_;
    std::optional<BindingSlot> listening_;
    std::uint64_t listenFrame_ = 0;
    KeyCode pendingConflict_ = KeyCode::None;
    std::string status_;
    std::array<Ref<ui::Button>, kInputActionCount * 2 * kBindingSlots> buttons_;
    std::array<Ref<ui::Text>, kInputActionCount * 2 * kBindingSlots> labels_;
    Ref<ui::Button> reset_;
    Ref<ui::Text> statusText_;
    std::vector<Subscription> clicks_;
};

} // namespace rk
