#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/TypeBuilderFwd.h"

#include <vector>

namespace rk {

class AudioSource;
class ButtonSettings;
class MeshRenderer;

/// A floor button: a pressure plate that each accepted press toggles on or off, raising its
/// events, playing its own sound from the start and recolouring the plate and its wires
/// (red: on; green: off and unlocked; yellow: off and locked). A locked button ignores
/// presses; with InvokeType OnlyPlayer only the ball presses it.
///
/// Content names this class "FloorButton" ("Button" is the interface toolkit's button).
class Button : public Component {
public:
    ButtonSettings* settings = nullptr; ///< shared look and rule
    std::vector<Ref<MeshRenderer>> wires; ///< meshes that take the plate's material
    WiredBoolEvent onPlayerState; ///< every accepted press, with the new state
    WiredEvent<> onEnabled; ///< a press switched the button on
    WiredEvent<> onDisabled; ///< a press switched the button off
    bool enabledForClick = false; ///< presses count only while true

    void OnCreate() override; // finds the plate's renderer and audio source
    void OnStart() override; // shows the look of the current state

    /// A collider reached the plate (bound in scene data to the plate's trigger relay).
    void UpdateButton(Collider& collider);
    /// Unlocks or locks the button and shows it; the on/off state and the events are untouched.
    void SetEnableForClick(bool enabled);

    /// The toggle state: true = on.
    bool ButtonEnabled() const { return buttonEnabled; }

    static void Describe(TypeBuilder<Button>& t);

private:
    void UpdateLook();

    Ref<MeshRenderer> buttonRenderer;
    Ref<AudioSource> buttonAudioSource;
    bool buttonEnabled = false;
};

} // namespace rk
