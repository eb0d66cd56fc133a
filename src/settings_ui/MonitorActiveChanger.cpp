/*
 * Activates the object of the scene's performance overlay at creation. The search has to include
 * inactive objects, because an overlay that is switched off is the one that needs this.
 */
#include "settings_ui/MonitorActiveChanger.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/PerformanceOverlay.h"

namespace rk {

void MonitorActiveChanger::Describe(TypeBuilder<MonitorActiveChanger>& t) { (void)t; }

void MonitorActiveChanger::OnCreate() {
    if (auto* monitor = GetScene().Find<ui::PerformanceOverlay>(FindInactive::Yes)) monitor->Owner().SetActive(true);
}

} // namespace rk
