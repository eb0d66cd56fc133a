#pragma once

#include "economy/Ability.h"
#include "platform/core/Component.h"

namespace rk {

/// Sets the ability chosen in the market ("AbilityId") up on the level's ability button and
/// ball, at creation: 1 the slow motion, 2 the higher jump, 3 the speed boost; any other id
/// leaves the button as authored. Each level starts its ability afresh, Ready.
class AbilityInitializer : public Component {
public:
    Ref<ui::Button> abilityButton; ///< authored: the level's ability button
    TimeDepend timeDilation; ///< authored: id 1
    JumpIncrease jumpIncrease; ///< authored: id 2
    SpeedIncrease speedIncrease; ///< authored: id 3

    void OnCreate() override;
    /// The ability key (E, the pad's west button, as bound) presses the ability button while
    /// it is shown and usable, as a click would.
    void OnFrame() override;

    static void Describe(TypeBuilder<AbilityInitializer>& t);
};

} // namespace rk
