/*
 * Runs two engines at once in one process and checks that a change in the first does not show in
 * the second. Coins, a saved setting, mixer volume and frame rate are altered, then read from both
 * sides. Starting each player again on its own data folder shows that saved values return to the
 * right one.
 */
#include "economy/Wallet.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Services.h"
#include "platform/data/ContentLibrary.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/MaterialLibrary.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"
#include "support/TempDir.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace rk::test {
namespace {

/// An engine on a data folder of its own, with a wallet in its scene.
struct Player {
    // Declared before `run`, so the engine is destroyed before its folder object.
    TempDir data;
    std::unique_ptr<TestScene> run;
    Wallet* wallet = nullptr;

    // Calling it again begins a new run on the same folder. The new engine is built before the old
    // one is destroyed, and `wallet` is then pointed at the new scene's component.
    void Start() {
        run = std::make_unique<TestScene>(TestSceneOptions{.dataDir = data.Path().string()});
        wallet = &run->Create("Wallet").AddComponent<Wallet>();
        run->Step();
    }
    SaveSystem Save() { return SaveSystem::Of(*wallet); }
};

TEST(TwoEngines, SideBySideInOneProcessTheyShareNoState) {
    Player a, b;
    a.Start();
    b.Start();

    a.wallet->IncreaseCoins(7);
    b.wallet->IncreaseCoins(2);
    a.Save().SaveInt(SaveKeys::kLanguage, 1);
    ASSERT_TRUE(a.run->GetEngine().GetMixer().SetFloat("MusicVolume", -20));
    a.run->GetEngine().Graphics().SetTargetFrameRate(30);

    EXPECT_EQ(a.wallet->Coins(), 7);
    EXPECT_EQ(b.wallet->Coins(), 2);
    EXPECT_EQ(b.Save().LoadInt(SaveKeys::kLanguage), 0);
    EXPECT_NE(&a.run->GetEngine().GetMixer(), &b.run->GetEngine().GetMixer());
    EXPECT_EQ(b.run->GetEngine().GetMixer().GetFloat("MusicVolume"), 0.0f);
    EXPECT_NE(b.run->GetEngine().Graphics().TargetFrameRate(), 30);
    EXPECT_NE(&a.run->GetEngine().Content().Shared<MaterialLibrary>(), &b.run->GetEngine().Content().Shared<MaterialLibrary>());

    // Each engine's store is its own file: the next run of each finds its own coins.
    a.Start();
    b.Start();
    EXPECT_EQ(a.wallet->Coins(), 7);
    EXPECT_EQ(b.wallet->Coins(), 2);
    EXPECT_EQ(a.Save().LoadInt(SaveKeys::kLanguage), 1);
}

} // namespace
} // namespace rk::test
