#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class UIArrayAlphaController;

/// Tells the player, once, that progress cannot reach the disk right now (it is kept and will
/// be saved), and once more, briefly, that it has been saved when that trouble ends. The news
/// comes from SaveSystem, which remembers what was told, so a scene loaded during the same
/// trouble stays quiet. Times are real time, so the notice also leaves a paused game.
class SaveTroubleNotice : public Component {
public:
    Ref<UIArrayAlphaController> troubleMessage; ///< authored: the "can't be saved right now" text
    Ref<UIArrayAlphaController> savedMessage; ///< authored: the "progress saved" text
    float troubleSeconds = 5; ///< authored: how long the trouble text stays up
    float savedSeconds = 2.5f; ///< authored: how long the saved text stays up

    void OnFrame() override; // takes the store's news, shows it and hides it when its time is up

    static void Describe(TypeBuilder<SaveTroubleNotice>& t);

private:
    void Show(UIArrayAlphaController* message, UIArrayAlphaController* other, float seconds);

    Ref<UIArrayAlphaController> shown;
    double hideAt = 0;
};

} // namespace rk
