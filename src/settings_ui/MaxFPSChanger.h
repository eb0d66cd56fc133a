#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// The frame-rate cap, set at creation: vertical sync off (on only when the player turned it on
/// in the Display page, SaveKeys::kDisplayVSync) and a target frame rate of `currentFPS` when
/// `setCurrentFPS`, otherwise the screen's refresh rate (60 when the platform reports none).
class MaxFPSChanger : public Component {
public:
    bool setCurrentFPS = false; ///< authored: use currentFPS rather than the screen's rate
    int currentFPS = 60; ///< authored: the target when setCurrentFPS

    void OnCreate() override; // sets vertical sync and the target

    static void Describe(TypeBuilder<MaxFPSChanger>& t);
};

} // namespace rk
