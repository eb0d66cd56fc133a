#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// A kill volume on a trigger: the ball entering it is announced through OnPlayerEnter, a
/// robot entering it is damaged (and stays), and any other object entering it is destroyed
/// one second of game time later, even if it leaves meanwhile.
class DeadZone : public Component {
public:
    /// Raised each time the ball enters; subscribers run in subscription order.
    Event<> OnPlayerEnter;

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<DeadZone>& t);
};

} // namespace rk
