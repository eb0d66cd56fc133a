#pragma once

// The market fixture (tests/fixtures/market): a market scene with its wallet, display ball,
// item buttons, loading canvas and first-visit tutorial, and a level scene whose ball wears the
// bought look and carries the chosen ability. The store lives in `dataDir` ("" keeps it in
// memory), so a test can prepare it before a scene loads, or open it again in a new engine.

#include "economy/MassagePanel.h"
#include "economy/Wallet.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace rk::test {

inline std::string MarketFixtureDir() { return std::string(RK_SOURCE_DIR) + "/tests/fixtures/market"; }

class MarketScene {
public:
    /// `visited`: the tutorial was seen on an earlier visit, so the market shows at once.
    explicit MarketScene(std::string dataDir = {}, bool visited = true)
        : test_(TestSceneOptions{.assetsDir = MarketFixtureDir(), .dataDir = std::move(dataDir)}) {
        if (visited) Prefs().SetInt("MarketTraning", 1);
    }

    /// Loads "Market" or "Level" and runs one frame; fails the test when it does not load.
    void Load(const std::string& scene) {
        const auto error = test_.Load(scene);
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
    template <class T>
    T& At(const std::string& path) {
        T* c = Object(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    /// Clicks an item of the market canvas, as the player would, and runs a frame.
    void ClickItem(const std::string& name) {
        At<ui::Button>("/MarketCanvas/" + name).Press();
        test_.Step();
    }
    /// The dialogs open now.
    std::vector<MassagePanel*> Dialogs() { return GetScene().FindAll<MassagePanel>(); }
    /// The only open dialog (fails the test when there is not exactly one).
    MassagePanel& Dialog() {
        const auto open = Dialogs();
        if (open.size() != 1) throw std::runtime_error(std::to_string(open.size()) + " dialogs open, expected one");
        return *open.front();
    }
    /// Presses a button of the only open dialog and runs a frame.
    void Answer(bool accept) {
        MassagePanel& d = Dialog();
        (accept ? d.accept : d.cancel)->Press();
        test_.Step();
    }
    int Coins() { return GetScene().Find<Wallet>()->Coins(); }
    bool Locked(const std::string& name) { return Object("/MarketCanvas/" + name + "/Lock").GetComponent<ui::Image>()->Enabled(); }

private:
    TestScene test_;
};

} // namespace rk::test
