#pragma once

#include "platform/core/Component.h"

namespace rk {

namespace ui {
class Text;
}
template <class T>
class TypeBuilder;

/// Writes the level's name (its data asset's name, "Level0" for the first level) into up to
/// two texts at creation; without a WinController or a level it writes nothing.
class WinControllerUI : public Component {
public:
    Ref<ui::Text> worldLevelID; ///< authored, optional: the name in the world
    Ref<ui::Text> canvasLevelID; ///< authored, optional: the name on the interface

    void OnCreate() override;

    static void Describe(TypeBuilder<WinControllerUI>& t);
};

} // namespace rk
