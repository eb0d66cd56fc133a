#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// The quality dropdown on its own object: lists the renderer's quality levels in order,
/// shows the current one, and makes every selected level current with its expensive changes.
/// The level is not saved.
class QualityLevelChanger : public Component {
public:
    void OnCreate() override; // fills and wires the dropdown

    static void Describe(TypeBuilder<QualityLevelChanger>& t);

private:
    void OnSelected(int level);
};

} // namespace rk
