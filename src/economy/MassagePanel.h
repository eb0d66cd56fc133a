#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace rk {

template <class T>
class TypeBuilder;
namespace ui {
class Button;
class Text;
} // namespace ui

/// The two-button dialog of the market, on the dialog template's root: a message, a
/// confirming and a cancelling button. Each question gets its own copy of the template.
class MassagePanel : public Component {
public:
    Ref<ui::Text> massageText; ///< authored: the question or message
    Ref<ui::Button> accept; ///< authored: the confirming button
    Ref<ui::Button> cancel; ///< authored: the cancelling button

    /// Shows `massage` and adds each given operation to its button's clicks.
    void Initialize(const std::string& massage, std::function<void()> onAccepted, std::function<void()> onCanceled);
    /// Relabels the buttons: the first text on or below each one.
    void SetButtonNames(const std::string& acceptName, const std::string& canselName);

    static void Describe(TypeBuilder<MassagePanel>& t);
};

} // namespace rk
