#pragma once

#include "platform/core/Component.h"
#include "platform/input/InputBindings.h"

#include <string>
#include <string_view>

namespace rk {

template <class T>
class TypeBuilder;

/// A text prompt that names the keys the player has bound: on the object's Text it shows
/// `format` with every "{Action}" (an action's name, "{Jump}", "{Pause}") replaced by that
/// action's first keyboard key and first gamepad button ("Press {Jump} to jump" reads "Press
/// Space / Pad A to jump"), and rewrites it whenever the bindings in force change. A
/// name no action has stays as written, braces included, so a typo shows on screen.
class BindingPrompt : public Component {
public:
    std::string format; ///< authored: the prompt, with "{Action}" where a key's name goes

    void OnCreate() override; // writes the text
    void OnFrame() override; // follows the bindings

    /// `format` with its actions' keys put in, as `bindings` bind them.
    static std::string Fill(std::string_view format, const InputBindings& bindings);
    /// The keys a prompt names for `action`: "Space / Pad A", one of them when the
    /// other device has none, "not bound" when neither has.
    static std::string KeysOf(const InputBindings& bindings, InputAction action);

    static void Describe(TypeBuilder<BindingPrompt>& t);

private:
    void Refresh();

    InputBindings shown_;
    std::string shownFormat_;
};

} // namespace rk
