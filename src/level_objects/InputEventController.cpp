/*
 * Polls a list of keys each frame and invokes one event for those in the chosen state. The
 * inputEnabled flag gates the polling; a routine started in OnStart clears it at the end of the
 * first frame, after which the wired methods control it.
 */
#include "level_objects/InputEventController.h"

#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "platform/input/InputCodecs.h"

namespace rk {

void InputEventController::OnStart() { StartRoutine(DisableAfterFirstFrame()); }

TimedRoutine InputEventController::DisableAfterFirstFrame() {
    // Waiting for the end of the frame lets a flag authored true work during the first frame.
    co_await EndOfFrame();
    inputEnabled = false;
}

void InputEventController::OnFrame() {
    // Tested once per frame, so a listener that stops the watching midway does not hold back the
    // remaining keys.
    if (!inputEnabled) return;
    const Input& input = GetInput(*this);
    for (const KeyCode key : keyCodes) {
        bool pressed = false;
        // Key matches in every frame the key is held, while KeyDown and KeyUp match only in the
        // frame of the change.
        switch (keyControllMode) {
        case KeyControllMode::Key:
            pressed = input.GetKey(key);
            break;
        case KeyControllMode::KeyDown:
            pressed = input.GetKeyDown(key);
            break;
        case KeyControllMode::KeyUp:
            pressed = input.GetKeyUp(key);
            break;
        }
        // Inside the loop, so two matching keys in one frame invoke the event twice.
        if (pressed) OnKeyPresed.Invoke();
    }
}

void InputEventController::Describe(TypeBuilder<InputEventController>& t) {
    t.Field("OnKeyPresed", &InputEventController::OnKeyPresed)
        .Field("keyControllMode", &InputEventController::keyControllMode)
        .Field("keyCodes", &InputEventController::keyCodes)
        .Field("inputEnabled", &InputEventController::inputEnabled)
        .Method("SetInputEnabledTrue", &InputEventController::SetInputEnabledTrue)
        .Method("SetInputEnabledFalse", &InputEventController::SetInputEnabledFalse);
}

} // namespace rk
