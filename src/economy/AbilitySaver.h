#pragma once

#include "platform/core/Component.h"

namespace rk {

template <class T>
class TypeBuilder;

/// The market's keeper of the chosen ability: one id in the store ("AbilityId"), read by the
/// levels' AbilityInitializer. Only one ability is stored; a new choice replaces the old.
class AbilitySaver : public Component {
public:
    /// Stores `id` (1 slow motion, 2 higher jump, 3 speed boost) as the chosen ability.
    void Save(int id);

    static void Describe(TypeBuilder<AbilitySaver>& t);
};

} // namespace rk
