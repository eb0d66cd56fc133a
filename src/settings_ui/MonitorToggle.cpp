/*
 * Makes the performance overlay's object follow a toggle. Creation finds the overlay and
 * subscribes, start applies the toggle's initial value, and later changes arrive through the same
 * SetMonitorActive.
 */
#include "settings_ui/MonitorToggle.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Toggle.h"

namespace rk {

void MonitorToggle::Describe(TypeBuilder<MonitorToggle>& t) { (void)t; }

void MonitorToggle::OnCreate() {
    // Looked up only here; if no overlay is found the reference stays empty and SetMonitorActive
    // does nothing.
    monitor = Ref<ui::PerformanceOverlay>(GetScene().Find<ui::PerformanceOverlay>());
    if (auto* toggle = GetComponent<ui::Toggle>()) toggle->onValueChanged.AddListener(this, &MonitorToggle::SetMonitorActive);
}

void MonitorToggle::OnStart() {
    if (auto* toggle = GetComponent<ui::Toggle>()) SetMonitorActive(toggle->IsOn());
}

void MonitorToggle::SetMonitorActive(bool active) {
    if (monitor) monitor->Owner().SetActive(active);
}

} // namespace rk
