#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace rk {

template <class T>
class TypeBuilder;

/// The run timer of a level: counts game time every frame from the scene's first frame (so a
/// stopped game stops it) and shows it as a clock of hundredths ("1:05.70" for 65.7 s). The
/// first GetTime stops it for good; a reload of the level starts a new one.
class Timer : public Component {
public:
    float seconds = 0; ///< authored: elapsed run time in seconds of game time
    Ref<ui::Text> text; ///< authored: where the running time is shown (none: not shown)

    void OnFrame() override; // adds the frame's game time and shows it

    /// Stops the timer and returns the run time in whole hundredths of a second, truncated
    /// towards zero (83.456 s gives 8345); later calls return the same value.
    int GetTime();

    static void Describe(TypeBuilder<Timer>& t);
};

} // namespace rk
