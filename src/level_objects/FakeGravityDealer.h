#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Sinks its own object straight down at a constant `gravity` units per second of game time
/// (a direct change of position, not a fall) until a solid collider is inside its trigger
/// volume; trigger volumes entering it do not count.
class FakeGravityDealer : public Component {
public:
    float gravity = 0.1f; ///< sinking speed, world units per second
    int enteredCount = 0; ///< solid colliders now inside the trigger volume

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnFrame() override; // sinks while nothing solid is inside

    static void Describe(TypeBuilder<FakeGravityDealer>& t);
};

} // namespace rk
