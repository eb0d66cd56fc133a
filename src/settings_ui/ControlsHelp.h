#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/InputBindings.h"

#include <array>
#include <string>

namespace rk {

template <class T>
class TypeBuilder;

namespace ui {
class Text;
} // namespace ui

/// The controls screen (from the main menu and the pause menu): one line per action with the
/// keys and buttons bound to it now, then the keys no binding changes (full screen, menus). It
/// builds its lines under its object (which needs a RectTransform) at creation and rewrites them
/// whenever the bindings in force change, so a rebinding on the Controls page shows at once.
class ControlsHelp : public Component {
public:
    float fontSize = 24; ///< authored: text size of the lines, in canvas units

    void OnCreate() override; // builds the lines
    void OnFrame() override; // follows the bindings

    /// The keys and buttons of `action` as the screen lists them ("Space, Pad A";
    /// "not bound" for none).
    static std::string KeysOf(const InputBindings& bindings, InputAction action);
    /// The fixed lines under the actions' (full screen, menus).
    static const std::array<std::pair<const char*, const char*>, 3>& FixedLines();
    /// The text of the keys column of `action`'s line (tests).
    std::string Shown(InputAction action) const;

    static void Describe(TypeBuilder<ControlsHelp>& t);

private:
    void Refresh();

    InputBindings shown_;
    std::array<Ref<ui::Text>, kInputActionCount> keys_;
};

} // namespace rk
