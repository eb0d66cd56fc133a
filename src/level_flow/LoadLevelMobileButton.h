#pragma once

#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"

namespace rk {

class Collider;
template <class T>
class TypeBuilder;
namespace ui {
class Button;
}

/// A level pad of the level map. The map has one on-screen load button for all pads: while
/// the ball (the collider tagged "Player") stands on this pad, pressing it raises this pad's
/// `onButtonClicked` (bound in scene data, for instance to LevelController.LoadScene with the
/// pad's level). Bound to the pad's trigger relay in scene data.
class LoadLevelMobileButton : public Component {
public:
    Ref<ui::Button> loadLevelMobile; ///< authored: the shared on-screen load button
    WiredEvent<> onButtonClicked; ///< authored: what this pad does when the button is pressed

    /// The ball came onto the pad: the button now acts for it (once more per entry).
    void OnTriggerEntered(Collider& collider);
    /// The ball left the pad: the button no longer acts for it (every entry undone).
    void OnTriggerExited(Collider& collider);

    static void Describe(TypeBuilder<LoadLevelMobileButton>& t);

private:
    void Clicked();
};

} // namespace rk
