#pragma once

#include "platform/core/Component.h"

namespace rk {

namespace ui {
class Image;
}
class LevelData;
class LevelUISettings;
template <class T>
class TypeBuilder;

/// A level's icon on the level map: at creation it shows the completed icon in the completed
/// tint (the colour-safe one under the colour-safe palette), or the unlocked or locked icon
/// (colour as authored). It does not follow later changes.
class LevelUI : public Component {
public:
    LevelData* levelData = nullptr; ///< authored: the level shown
    Ref<ui::Image> lockImage; ///< authored: the icon's image
    LevelUISettings* settings = nullptr; ///< authored: the icons and the completed tint

    void OnCreate() override;

    static void Describe(TypeBuilder<LevelUI>& t);
};

} // namespace rk
