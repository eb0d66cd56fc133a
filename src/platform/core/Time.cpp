#include "platform/core/Time.h"

#include <algorithm>

namespace rk {

namespace {
// Tolerance for comparing accumulated game time against whole physics steps, so that
// frames of exactly 0.02 s run exactly one step each despite rounding.
constexpr double kStepEpsilon = 1e-7;
} // namespace

void Time::BeginFrame(float realSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = std::clamp(realSeconds, 0.0f, maxDeltaTime_);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    gameTime_ += deltaTime_;
    realTime_ += unscaledDeltaTime_;
}

bool Time::PhysicsStepDue() const { return physicsTime_ + kFixedDeltaTime <= gameTime_ + kStepEpsilon; }

void Time::EndPhysicsStep() {
    inPhysicsStep_ = false;
    physicsTime_ += kFixedDeltaTime;
}

} // namespace rk
