/*
 * Checks which level pads answer when the shared load button is pressed. The pads track the ball
 * entering and leaving them, a press raises the event of each pad it stands on, and the load
 * follows after a wait. The tests move a body, press the button, then compare the event counts and
 * the active scene's name.
 */
#include "level_flow/LoadLevelMobileButton.h"

#include "platform/core/Scene.h"
#include "platform/physics/Body.h"
#include "platform/ui/Button.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

// The level map's pads (tests/fixtures/level_flow/scenes/Pads.json): two overlapping pads,
// A at x 10 loading scene 1 and B at x 11 loading scene 2, sharing one load button.
struct Pads {
    // The pads overlap, so x 10.5 touches both, while x 8.2 reaches only A.
    static constexpr Vec3 kOnBoth{10.5f, 1, 0};
    static constexpr Vec3 kOnA{8.2f, 1, 0};
    static constexpr Vec3 kAway{0, 1, 0};

    TestScene t{TestSceneOptions{.assetsDir = std::string(RK_SOURCE_DIR) + "/tests/fixtures/level_flow"}};
    int raisedA = 0, raisedB = 0;

    Pads() {
        const auto error = t.Load("Pads");
        EXPECT_EQ(error, std::nullopt) << *error;
        Pad("/PadA").onButtonClicked.AddListener([this] { ++raisedA; });
        Pad("/PadB").onButtonClicked.AddListener([this] { ++raisedB; });
        t.Step();
    }
    LoadLevelMobileButton& Pad(const char* path) { return *t.GetScene().FindObject(path)->GetComponent<LoadLevelMobileButton>(); }
    void Move(const char* object, Vec3 at) {
        t.GetScene().FindObject(object)->GetComponent<Body>()->SetPosition(at);
        // Two frames let the triggers notice the new position before a press.
        t.Step(2);
    }
    void PressLoad() { t.GetScene().FindObject("/Hud/Load")->GetComponent<ui::Button>()->Press(); }
};

TEST(LoadLevelMobileButton, OnePressActsForEveryPadTheBallStandsOn) {
    Pads p;
    p.Move("/Ball", Pads::kOnBoth);
    p.PressLoad();
    EXPECT_EQ(p.raisedA, 1);
    EXPECT_EQ(p.raisedB, 1);
    p.t.Advance(2.5f); // the load screen's wait, then the load
    EXPECT_NE(p.t.GetScene().Name(), "Pads");
}

TEST(LoadLevelMobileButton, AfterLeavingAPadThePressNoLongerLoadsItsLevel) {
    Pads p;
    p.Move("/Ball", Pads::kOnBoth);
    p.Move("/Ball", Pads::kOnA);
    p.PressLoad();
    EXPECT_EQ(p.raisedA, 1);
    EXPECT_EQ(p.raisedB, 0);
    p.Move("/Ball", Pads::kAway);
    // The ball is on no pad now, so this press raises nothing, yet the load begun by the first
    // press still finishes.
    p.PressLoad();
    EXPECT_EQ(p.raisedA, 1);
    p.t.Advance(2.5f);
    EXPECT_EQ(p.t.GetScene().Name(), "LevelA");
}

TEST(LoadLevelMobileButton, AColliderNotTaggedPlayerChangesNothing) {
    Pads p;
    // The crate covers both pads, so only its missing tag can explain the silence.
    p.Move("/Crate", Pads::kOnBoth);
    p.PressLoad();
    EXPECT_EQ(p.raisedA + p.raisedB, 0);
    // Waits as long as a real load takes in the tests above, so a load begun by mistake would
    // show.
    p.t.Advance(2.5f);
    EXPECT_EQ(p.t.GetScene().Name(), "Pads");
}

} // namespace
} // namespace rk::test
