#pragma once

#include <cstdint>

namespace rk {

/// Game time of the running engine. Game time advances by
/// `min(real frame time, MaxDeltaTime()) × TimeScale()` each frame; physics steps run on it.
class Time {
public:
    /// The physics step, in seconds of game time.
    static constexpr float kFixedDeltaTime = 0.02f;

    /// Duration of this frame in game time; inside a physics step it is the physics step.
    float DeltaTime() const { return inPhysicsStep_ ? kFixedDeltaTime : deltaTime_; }
    /// Duration of this frame in real time, capped at MaxDeltaTime(), unaffected by the scale.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    /// Seconds of game time since the engine started, at this frame.
    double GameTime() const { return gameTime_; }
    /// Seconds of real time (capped per frame) since the engine started, at this frame.
    double RealTime() const { return realTime_; }
    /// Game time at which the last physics step ended.
    double PhysicsTime() const { return physicsTime_; }
    /// Frames begun so far; the first frame is frame 1.
    std::uint64_t FrameCount() const { return frameCount_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    /// The global time scale as last set; a new value takes effect from the next frame.
    float TimeScale() const { return timeScale_; }
    /// Sets the global time scale (clamped at 0); applies from the next frame.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// The longest real frame time counted in one frame (a stall does not become a leap).
    float MaxDeltaTime() const { return maxDeltaTime_; }
    void SetMaxDeltaTime(float seconds) { maxDeltaTime_ = seconds > 0 ? seconds : maxDeltaTime_; }

    /// Engine side: starts a frame of `realSeconds` of real time.
    void BeginFrame(float realSeconds);
    /// Engine side: true while a whole physics step of game time is pending.
    bool PhysicsStepDue() const;
    /// Engine side: brackets one physics step.
    void BeginPhysicsStep() { inPhysicsStep_ = true; }
    void EndPhysicsStep();
    /// Starts the physics clock afresh at the current game time: the next step is due one
    /// fixed step from now, whatever part of a step earlier frames had left over.
    void RestartPhysicsClock() { physicsTime_ = gameTime_; }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float maxDeltaTime_ = 1.0f / 3.0f;
    double gameTime_ = 0;
    double realTime_ = 0;
    double physicsTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

} // namespace rk
