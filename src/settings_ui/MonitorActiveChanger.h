#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Brings the performance overlay up at creation: the overlay's object (inactive ones
/// included) is activated, when the scene has one.
class MonitorActiveChanger : public Component {
public:
    void OnCreate() override; // activates the overlay

    static void Describe(TypeBuilder<MonitorActiveChanger>& t);
};

} // namespace rk
