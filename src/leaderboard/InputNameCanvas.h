#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"

#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

/// The first-start name-entry screen: up, with the other interface canvases disabled, until a
/// player name has been stored; hidden, with them enabled, once one has.
class InputNameCanvas : public Component {
public:
    std::vector<Ref<ui::Canvas>> canvases; ///< authored: the canvases kept disabled while the screen is up

    void OnCreate() override; // SetActiveCanvases(whether a name is stored)

    /// Sets this object active exactly when `isSaved` is false, and every canvas of
    /// `canvases` enabled exactly when it is true. Also bindable to interface controls.
    void SetActiveCanvases(bool isSaved);

    static void Describe(TypeBuilder<InputNameCanvas>& t);
};

} // namespace rk
