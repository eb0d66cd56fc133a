#pragma once

#include "platform/input/InputBindings.h"
#include "platform/input/InputState.h"

#include <string_view>

namespace rk {

class Component;

/// The player's input of the current frame, as game code reads it: the named axes, key states
/// and the pointer. The state is fixed for the whole frame (sampled at its start, step 1 of the
/// frame), so every reader in a frame, and every physics step of it, sees the same values.
/// Reached from a component through GetInput(*this).
class Input {
public:
    virtual ~Input() = default;

    /// The value of the axis named `name` ("Horizontal", "Vertical"), in -1..1; 0 for a name
    /// no axis has (see IsAxisName).
    float GetAxis(std::string_view name) const;
    /// The value of `axis`, in -1..1.
    float GetAxis(InputAxis axis) const { return state_.axes[static_cast<size_t>(axis)]; }
    /// True when `name` names an axis.
    static bool IsAxisName(std::string_view name) { return AxisFromName(name).has_value(); }

    /// The key is down in this frame.
    bool GetKey(KeyCode key) const { return state_.held[static_cast<size_t>(key)]; }
    /// The key went down in this frame (only in the first frame of a press; also for a tap
    /// that went down and up again between two frames).
    bool GetKeyDown(KeyCode key) const { return state_.down[static_cast<size_t>(key)]; }
    /// The key came up in this frame.
    bool GetKeyUp(KeyCode key) const { return state_.up[static_cast<size_t>(key)]; }

    /// A key or button bound to `action` is down in this frame.
    bool GetAction(InputAction action) const { return Bindings().Any(action, state_.held); }
    /// A key or button bound to `action` went down in this frame.
    bool GetActionDown(InputAction action) const { return Bindings().Any(action, state_.down); }
    /// The bindings in force: the player's, or while a recording plays the ones it was made with.
    virtual const InputBindings& Bindings() const { return bindings_; }

    // A level's kept runs. Each run of a level is recorded from its first frame, with the
    // store's values at that moment, so that it can be watched again exactly as it was played;
    // a won run is kept in the data folder as the level's last run, and as its best when it is.
    // An input without a data folder (tests in memory, tools) keeps nothing.

    /// Records the frames from the next one on as a run of `level` (a plain level name). Does
    /// nothing while a kept run is being watched.
    virtual void BeginRun(std::string_view level) { (void)level; }
    /// Ends the run being recorded with this frame (which is still part of it): kept as its
    /// level's last run when `won`, and as its best too when `best`; dropped otherwise.
    virtual void EndRun(bool won, bool best) {
        (void)won;
        (void)best;
    }
    /// True when a best run of `level` is kept.
    virtual bool HasBestRun(std::string_view level) const {
        (void)level;
        return false;
    }
    /// Plays the best run of `level` from the first frame of the next scene that loads (the
    /// caller loads the level), that scene playing on the store's values of the run's start, so
    /// nothing it does reaches the player's data; false, with a logged line, when there is no
    /// best run or it cannot be read.
    virtual bool WatchBestRun(std::string_view level) {
        (void)level;
        return false;
    }
    /// True while a kept run is being watched.
    virtual bool WatchingRun() const { return false; }
    /// The player's bindings.
    const InputBindings& PlayerBindings() const { return bindings_; }
    /// Replaces the player's bindings from the next frame's axes on (action checks at once).
    /// Saving them is the caller's business.
    void SetPlayerBindings(const InputBindings& bindings) { bindings_ = bindings; }

    /// Pointer position in window coordinates (origin top left, y down).
    Vec2 PointerPosition() const { return state_.pointer; }
    /// Pointer motion since the previous frame; still reported while the pointer is locked.
    Vec2 PointerDelta() const { return state_.pointerDelta; }
    /// Wheel motion since the previous frame, positive away from the player.
    float ScrollDelta() const { return state_.scroll; }
    /// Text typed since the previous frame, UTF-8 (for text fields).
    std::string_view TypedText() const { return state_.text; }

    /// True in the frame after the window lost the focus or was minimised (or a replay says it
    /// did): the pause menu opens on it.
    bool FocusLost() const { return state_.focusLost; }

    /// Whether the system pointer is drawn over the window (true at start).
    bool PointerVisible() const { return pointerVisible_; }
    /// Shows or hides the system pointer; applies to the window at once.
    void SetPointerVisible(bool visible);
    /// Whether the pointer is held in the window and hidden, reporting motion only (false at
    /// start). Applies to the window at once; headless runs keep the setting only.
    bool PointerLocked() const { return pointerLocked_; }
    /// Locks or frees the pointer.
    void SetPointerLocked(bool locked);

    /// The whole state of this frame.
    const InputState& State() const { return state_; }

protected:
    /// Called after the pointer's visibility or lock changed, to apply it to the device.
    virtual void OnPointerModeChanged() {}

    InputState state_;

private:
    InputBindings bindings_ = InputBindings::Defaults();
    bool pointerVisible_ = true;
    bool pointerLocked_ = false;
};

/// The input of the engine that runs `component`'s scene (a shortcut for its services' input).
Input& GetInput(const Component& component);

} // namespace rk
