/*
 * Checks how a choice of post effects travels from a dropdown to the camera. The dropdown writes
 * it to a settings asset shared through the engine's content, the asset announces it, and an
 * applier in the scene answers by switching the image effects off. The asset outlives a scene, so
 * the tests also cover an applier that is destroyed and one that comes with a reload.
 */
#include "GraphicsScene.h"

#include "platform/data/ContentLibrary.h"
#include "settings_ui/PostProcessingSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rk::test {
namespace {

// The cast is unchecked, so the asset of this name has to be a PostProcessingSettings. It is the
// same object the scene uses, so setting a value here reaches the scene's listeners.
PostProcessingSettings& Settings(GraphicsScene& g) { return static_cast<PostProcessingSettings&>(g.s.E().Content().Asset("PostProcess")); }

TEST(PostProcessingChanger, OffersTheChoicesAndShowsTheSharedOne) {
    GraphicsScene g;
    g.Load();
    auto& dropdown = g.On<ui::Dropdown>("/PostEffects");
    // The position in this list is the value of the choice: 0 is Mobile and 1 is PC, which the
    // next test relies on in SetValue(1).
    EXPECT_EQ(dropdown.options, (std::vector<std::string>{"Mobile", "PC"}));
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(Settings(g).PostEffectType(), PostEffectType::Mobile);
}

TEST(PostProcessingChanger, ChoosingPCStoresAndAnnouncesItWhileTheMobileEffectStaysOn) {
    GraphicsScene g;
    g.Load();
    int announced = 0;
    Subscription sub = Settings(g).OnSettingsUpdated.Subscribe([&] { ++announced; });
    auto& camera = g.At("/Camera");
    camera.GetComponent<Bloom>()->SetEnabled(true); // switched on meanwhile
    g.On<ui::Dropdown>("/PostEffects").SetValue(1);
    EXPECT_EQ(Settings(g).PostEffectType(), PostEffectType::PC);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(camera.GetComponent<Bloom>()->Enabled()); // the applier switched it off again
    EXPECT_TRUE(g.On<MobilePostProcessing>("/Mobile").Enabled());
    Settings(g).SetPostEffect(PostEffectType::PC); // the same value is announced again
    EXPECT_EQ(announced, 2);
}

TEST(GraphicSettingsApplyer, AtStartTheMobileEffectIsOnAndTheActiveImageEffectsOff) {
    GraphicsScene g;
    g.Load();
    EXPECT_TRUE(g.On<MobilePostProcessing>("/Mobile").Enabled()); // found on an inactive object
    auto& camera = g.At("/Camera");
    EXPECT_FALSE(camera.GetComponent<Blur>()->Enabled());
    EXPECT_FALSE(camera.GetComponent<Bloom>()->Enabled());
    EXPECT_FALSE(camera.GetComponent<SunShafts>()->Enabled());
    EXPECT_TRUE(g.On<DepthOfField>("/Spare").Enabled()); // on an inactive object: left alone
}

TEST(GraphicSettingsApplyer, ADestroyedApplierIsNoLongerCalledByTheSharedSettings) {
    GraphicsScene g;
    g.Load();
    Destroy(g.At("/Applyer"));
    // A frame is run so that the destruction has been carried out before the settings announce
    // anything.
    g.s.t.Step(1);
    auto& bloom = *g.At("/Camera").GetComponent<Bloom>();
    bloom.SetEnabled(true);
    // The announcement would make a live applier switch the bloom off, so a bloom that stays on
    // shows that nobody answered.
    Settings(g).SetPostEffect(PostEffectType::Mobile);
    EXPECT_TRUE(bloom.Enabled());
    g.Load(); // the asset outlives the scene; the new scene's applier hears it
    // The camera is looked up again because `bloom` refers to a component of the scene that the
    // reload replaced.
    g.At("/Camera").GetComponent<Bloom>()->SetEnabled(true);
    Settings(g).SetPostEffect(PostEffectType::PC);
    EXPECT_FALSE(g.At("/Camera").GetComponent<Bloom>()->Enabled());
}

} // namespace
} // namespace rk::test
