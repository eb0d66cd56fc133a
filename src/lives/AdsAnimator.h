#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Sequence.h"

namespace rk {

template <class T>
class TypeBuilder;

/// Rocks the interface element it sits on about the axis out of the screen, from +10° to -10°
/// and back, each swing `duration` seconds, the whole loop eased in and out, for ever.
class AdsAnimator : public Component {
public:
    float duration = 1.75f; ///< seconds of each swing

    /// Tilts the element to +10° and starts the endless rocking.
    void OnCreate() override;
    /// Stops the rocking.
    void OnDestroy() override;

    static void Describe(TypeBuilder<AdsAnimator>& t);

private:
    Sequence loop_;
};

} // namespace rk
