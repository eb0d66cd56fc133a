/*
 * Checks a performance overlay that starts inactive in the settings scene, is brought up when the
 * scene starts and is then shown and hidden by a toggle. The last test builds its own scene to fix
 * the order of creation.
 */
#include "GraphicsScene.h"

#include "settings_ui/MonitorToggle.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(MonitorActiveChanger, BringsTheInactiveOverlayUpAtStart) {
    GraphicsScene g;
    g.Load();
    EXPECT_TRUE(g.At("/Monitor").ActiveSelf());
    // Frames have to pass before the overlay can report a rate.
    g.s.t.Advance(1);
    EXPECT_GT(g.On<ui::PerformanceOverlay>("/Monitor").FramesPerSecond(), 0);
}

TEST(MonitorToggle, TheToggleShowsAndHidesTheOverlay) {
    // The overlay is active at the toggle's creation (brought up by the object before it).
    GraphicsScene g;
    g.Load();
    auto& toggle = g.On<ui::Toggle>("/MonitorSwitch");
    toggle.SetIsOn(false);
    EXPECT_FALSE(g.At("/Monitor").ActiveSelf());
    toggle.SetIsOn(true);
    EXPECT_TRUE(g.At("/Monitor").ActiveSelf());
}

TEST(MonitorToggle, AnOverlayInactiveAtCreationIsNotFound) {
    SettingsUiScene s;
    auto& monitor = s.Create("Monitor");
    monitor.AddComponent<ui::PerformanceOverlay>();
    // The overlay has to be inactive before the MonitorToggle is added, since the lookup happens
    // at creation.
    monitor.SetActive(false);
    auto& o = s.Create("Switch");
    auto& toggle = o.AddComponent<ui::Toggle>();
    o.AddComponent<MonitorToggle>();
    // Switching off first makes the following switch to on a real change, whatever state the
    // toggle began in.
    toggle.SetIsOn(false);
    toggle.SetIsOn(true);
    EXPECT_FALSE(monitor.ActiveSelf());
}

} // namespace
} // namespace rk::test
