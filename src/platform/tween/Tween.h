#pragma once

#include "platform/tween/TweenHandle.h"

namespace rk {

/// Handle to one tween of a value (or a timer without a value, see TweenManager::DelayedCall),
/// made by TweenManager::To. It plays at once: from the value its getter gives when it starts
/// (after its delay) to the end value, over its duration, through its setter.
class Tween final : public TweenOptions<Tween> {
public:
    using TweenOptions::TweenOptions;
};

} // namespace rk
