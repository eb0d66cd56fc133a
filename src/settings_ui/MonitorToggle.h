#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/ui/PerformanceOverlay.h"

namespace rk {

/// The performance overlay toggle on its own object: every change shows or hides the
/// overlay's object (the overlay active at creation), and before its first frame the overlay
/// is brought in line with the toggle, so the two never disagree. Nothing is saved.
class MonitorToggle : public Component {
public:
    void OnCreate() override; // finds the overlay and listens to the toggle
    void OnStart() override; // shows the overlay exactly when the toggle is on

    static void Describe(TypeBuilder<MonitorToggle>& t);

private:
    void SetMonitorActive(bool active);

    Ref<ui::PerformanceOverlay> monitor;
};

} // namespace rk
