#include "GraphicsScene.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(BlomUser, AppliesItsAuthoredStateAtStartAndFollowsTheToggle) {
    GraphicsScene g;
    g.Load();
    auto& effect = g.On<MobilePostProcessing>("/Mobile");
    auto& toggle = g.On<ui::Toggle>("/Bloom");
    EXPECT_TRUE(effect.BloomEnabled());
    EXPECT_FALSE(toggle.IsOn()); // the toggle's look is not set by code
    toggle.SetIsOn(true);
    EXPECT_TRUE(effect.BloomEnabled());
    toggle.SetIsOn(false);
    EXPECT_FALSE(effect.BloomEnabled());
}

TEST(DebugGraphicSettings, BloomOffParticlesAndImageEffectsSwitchFromTheOverlay) {
    GraphicsScene g;
    g.Load();
    auto& camera = g.At("/Camera");
    g.PressDebug("DisabelBloom");
    EXPECT_FALSE(g.On<MobilePostProcessing>("/Mobile").BloomEnabled());

    g.PressDebug("UpdateParticels");
    EXPECT_FALSE(g.At("/Particles").ActiveSelf());
    g.PressDebug("UpdateParticels");
    EXPECT_TRUE(g.At("/Particles").ActiveSelf());

    // The applier switched the image effects off; the first press leaves them off, the
    // second brings back every effect that was on an active object at creation.
    g.PressDebug("UpdatePostProcessing");
    EXPECT_FALSE(camera.GetComponent<Bloom>()->Enabled());
    g.PressDebug("UpdatePostProcessing");
    for (Component* effect :
         {static_cast<Component*>(camera.GetComponent<Blur>()), static_cast<Component*>(camera.GetComponent<Bloom>()),
          static_cast<Component*>(camera.GetComponent<SunShafts>()), static_cast<Component*>(camera.GetComponent<AmbientObscurance>())})
        EXPECT_TRUE(effect->Enabled());
    EXPECT_TRUE(g.On<DepthOfField>("/Spare").Enabled());
}

} // namespace
} // namespace rk::test
