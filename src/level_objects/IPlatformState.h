#pragma once

namespace rk {

/// A step of a platform's behaviour that a driver enters, updates every frame until it
/// reports finished, and exits. Nothing in the game drives one yet.
class IPlatformState {
public:
    virtual ~IPlatformState() = default;
    /// Starts the state.
    virtual void Enter() = 0;
    /// Ends the state.
    virtual void Exit() = 0;
    /// One frame of the state's work.
    virtual void Update() = 0;
};

} // namespace rk
