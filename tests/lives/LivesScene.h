#pragma once

// The hearts fixture (tests/fixtures/lives/scenes/Hearts.json) on a headless engine: a ball
// without gravity, two dead zones, the key, the wallet, the hearts bar with five slots, the
// flash overlay and the refill dialog. The store lives in `dataDir` ("" keeps it in memory),
// so a test can prepare it before the scene loads or open it again in a new engine.

#include "ball/BallUserControl.h"
#include "economy/Wallet.h"
#include "lives/Heards.h"
#include "platform/core/Scene.h"
#include "platform/physics/Body.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <string>

namespace rk::test {

inline std::string LivesFixtureDir() { return std::string(RK_SOURCE_DIR) + "/tests/fixtures/lives"; }

class LivesScene {
public:
    static constexpr Vec3 kStart{0, 1, 0};
    static constexpr Vec3 kInPit{-10, 1, 0};
    static constexpr Vec3 kInLowerPit{0, 1, -10};
    static constexpr Vec3 kAtKey{10, 1, 0};

    explicit LivesScene(std::string dataDir = {})
        : test_(TestSceneOptions{.assetsDir = LivesFixtureDir(), .dataDir = std::move(dataDir)}) {}

    /// Loads the hearts scene; fails the test when it does not load.
    void Load() {
        const auto error = test_.Load("Hearts");
        ASSERT_EQ(error, std::nullopt) << *error;
        test_.Step();
    }

    TestScene& Test() { return test_; }
    PrefsStore& Prefs() { return test_.GetEngine().Prefs(); }
    Scene& GetScene() { return test_.GetScene(); }
    SceneObject& Object(const std::string& path) {
        SceneObject* o = GetScene().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Heards& Bar() { return *GetScene().Find<Heards>(FindInactive::Yes); }
    Body& BallBody() { return *Object("/Ball").GetComponent<Body>(); }
    BallUserControl& Control() { return *Object("/Ball").GetComponent<BallUserControl>(); }
    Wallet& GetWallet() { return *GetScene().Find<Wallet>(); }
    ui::Image& Overlay() { return *Object("/Flash/Overlay").GetComponent<ui::Image>(); }
    ui::Button& CoinsButton() { return *Object("/Refill/Coins").GetComponent<ui::Button>(); }
    bool BarShown() { return Bar().Owner().ActiveSelf(); }
    bool DialogShown() { return Object("/Refill").ActiveSelf(); }
    /// How many slots show their heart mark.
    int FilledSlots() {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += Object("/HeartsCanvas/Bar/Slot" + std::to_string(i) + "/Full").ActiveSelf();
        return n;
    }

    /// Puts the ball at `at` and runs two frames, so that the triggers there notice it.
    void MoveBall(Vec3 at) {
        BallBody().SetPosition(at);
        test_.Step(2);
    }
    /// A fall into the first pit, then the flash runs out.
    void Die(Vec3 pit = kInPit) {
        MoveBall(pit);
        test_.Advance(1.6f);
    }

private:
    TestScene test_;
};

} // namespace rk::test
