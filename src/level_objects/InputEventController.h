#pragma once

#include "level_objects/KeyControllMode.h"
#include "platform/core/Component.h"
#include "platform/core/WiredEvent.h"
#include "platform/input/KeyCode.h"

#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

/// Relays key presses to wired listeners, as a trigger relay does for volumes. Keys are
/// watched in the first frame only when `inputEnabled` is authored true: at the end of that
/// frame watching is switched off, and afterwards it runs only between SetInputEnabledTrue
/// and SetInputEnabledFalse (bound to other wired events in scene data).
class InputEventController : public Component {
public:
    WiredEvent<> OnKeyPresed; ///< fired once per watched key that matches, per frame
    KeyControllMode keyControllMode = KeyControllMode::Key; ///< which key state counts
    std::vector<KeyCode> keyCodes{KeyCode::Space}; ///< the keys watched, in order
    bool inputEnabled = false; ///< whether keys are watched at all

    void OnStart() override; // switches watching off at the end of the first frame
    void OnFrame() override; // fires OnKeyPresed for each matching key while watching

    /// Starts watching keys (undone at the end of the first frame if called during it).
    void SetInputEnabledTrue() { inputEnabled = true; }
    /// Stops watching keys.
    void SetInputEnabledFalse() { inputEnabled = false; }

    static void Describe(TypeBuilder<InputEventController>& t);

private:
    TimedRoutine DisableAfterFirstFrame();
};

} // namespace rk
