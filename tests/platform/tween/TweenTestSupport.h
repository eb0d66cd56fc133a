#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/TweenManager.h"

namespace rk::test {

/// A float property with a count of writes, for tweens to drive.
struct Prop {
    float value = 0;
    int writes = 0;
    auto Getter() {
        return [this] { return value; };
    }
    auto Setter() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
};

/// A destroyable engine object with a property, for target tests.
struct Widget : Object {
    float alpha = 0;
};

/// Advances `tweens` by `frames` frames of `dt`, on both clocks.
inline void Frames(TweenManager& tweens, int frames, float dt) {
    for (int i = 0; i < frames; ++i) tweens.Advance(dt, dt);
}

} // namespace rk::test
