#include "ball/BallSceneSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiModule.h"

#include "support/Expect.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>

namespace rk::test {
namespace {

/// The ball scene with the mobile interface of a level: an on-screen stick of 200 pixels
/// centred on the 1280 × 720 screen, and a jump button to its right, both driven by the
/// scripted pointer through the real interface.
struct MobileScene : BallScene {
    static constexpr float kStickX = 640, kStickY = 360, kStickRadius = 100;
    static constexpr float kButtonX = 1040, kButtonY = 360;
    ui::OnScreenJoystick* stick = nullptr;
    ui::Button* button = nullptr;

    explicit MobileScene(ControlsType controls = ControlsType::Mobile) : BallScene({30, 0, 0}, controls, false) {
        Engine& engine = t.GetEngine();
        if (!engine.GetModule<ui::UiModule>()) engine.AddModule(std::make_unique<ui::UiModule>());
        Scene& scene = t.GetScene();
        ui::Canvas& canvas = ui::MakeCanvas(scene, "UI", {1280, 720});
        SceneObject& root = canvas.Owner();
        ui::Image& pad = ui::MakeImage(scene, "Stick", &root, {0.5f, 0.5f}, {0, 0}, {200, 200}, {1, 1, 1, 0.3f});
        stick = &pad.Owner().AddComponent<ui::OnScreenJoystick>();
        button = &ui::MakeButton(scene, "Jump", &root, {0.5f, 0.5f}, {400, 0}, {100, 100}, "Jump");
        // The ball's references, as scene data sets them before creation.
        control->joystick = Ref<IJoystick>(stick, stick->GetAnchor());
        control->jumpButton = Ref<IClickable>(button, button->GetAnchor());
        ballObject->SetActive(true);
    }
};

std::string Pointer(float x, float y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; }

/// A click on the jump button in frames `at` (press) and `at` + 1 (release).
std::string ClickJump(int at) {
    return R"({"at":)" + std::to_string(at) + R"(,"pointer":)" + Pointer(MobileScene::kButtonX, MobileScene::kButtonY) +
        R"(,"hold":["Mouse0"]},)" + R"({"at":)" + std::to_string(at + 1) + R"(,"pointer":)" +
        Pointer(MobileScene::kButtonX, MobileScene::kButtonY) + "}";
}

TEST(BallUserControlMobile, TheOnScreenStickSteersRelativeToTheCamera) {
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vec2 offset; // from the stick's centre, screen pixels (y down)
        Vec3 move;
    };
    for (auto c :
         {Case{"up the screen rolls away from the camera", {0, -60}, {0, 0, 1}}, Case{"right", {50, 0}, {1, 0, 0}},
          Case{"down and left", {-40, 40}, {-h, 0, -h}}, Case{"dragged beyond the rim: the direction only", {300, -300}, {h, 0, h}}}) {
        SCOPED_TRACE(c.name);
        MobileScene s;
        const Vec2 p{MobileScene::kStickX + c.offset.x, MobileScene::kStickY + c.offset.y};
        // Press at the centre, drag to the offset, hold, release.
        PlaySpans(s.t.GetEngine(),
                  R"({"format":"rollkey-input","spans":[)"
                  R"({"at":1,"pointer":)" +
                      Pointer(MobileScene::kStickX, MobileScene::kStickY) +
                      R"(,"hold":["Mouse0"]},)"
                      R"({"from":2,"to":4,"pointer":)" +
                      Pointer(p.x, p.y) + R"(,"hold":["Mouse0"]}]})");
        s.Step(4, 0.02f);
        ExpectNear(s.control->MoveDirection(), c.move);
        s.Step(1, 0.02f); // released: the stick recentres
        ExpectNear(s.control->MoveDirection(), {0, 0, 0});
    }
}

TEST(BallUserControlMobile, AClickWaitsForTheNextPhysicsStepAndJumpsOnce) {
    // Frames of 0.01 s: every other frame runs no physics step, and unlike the space key the
    // click is not lost in such a frame.
    std::vector<int> stepsInClickFrame;
    for (int pressFrame : {60, 61}) {
        SCOPED_TRACE(pressFrame);
        MobileScene s;
        PlaySpans(s.t.GetEngine(), R"({"format":"rollkey-input","spans":[)" + ClickJump(pressFrame) + "]}");
        s.Step(pressFrame, 0.01f); // settled, the button pressed
        const float rest = s.body->Position().y;
        EXPECT_FALSE(s.control->JumpRequested());
        // Released over the button: clicked at the start of this frame, before its step if any.
        const int steps = s.StepsInFrame(0.01f);
        stepsInClickFrame.push_back(steps);
        EXPECT_EQ(s.control->JumpRequested(), steps == 0) << "a frame without a step keeps the request";
        const float peak = s.PeakHeight(80, 0.01f);
        EXPECT_FALSE(s.control->JumpRequested());
        EXPECT_GT(peak - rest, 0.15f);
        EXPECT_LT(peak - rest, 0.3f) << "one impulse";
    }
    std::sort(stepsInClickFrame.begin(), stepsInClickFrame.end());
    EXPECT_EQ(stepsInClickFrame, (std::vector<int>{0, 1})) << "both kinds of frame were tried";
}

TEST(BallUserControlMobile, OnPCTheJumpButtonDoesNothing) {
    MobileScene s(ControlsType::PC);
    int clicks = 0;
    s.button->onClick.AddListener([&clicks] { ++clicks; });
    PlaySpans(s.t.GetEngine(), R"({"format":"rollkey-input","spans":[)" + ClickJump(60) + "]}");
    s.Step(60, 0.01f);
    const float rest = s.body->Position().y;
    s.Step(1, 0.01f);
    EXPECT_EQ(clicks, 1) << "the button itself was clicked";
    EXPECT_FALSE(s.control->JumpRequested());
    EXPECT_LT(s.PeakHeight(80, 0.01f) - rest, 0.01f);
}

TEST(BallUserControlMobile, AClickWhileDisabledJumpsOnceControlIsBack) {
    MobileScene s;
    PlaySpans(s.t.GetEngine(), R"({"format":"rollkey-input","frames":200,"spans":[)" + ClickJump(60) + "]}");
    s.Step(50, 0.02f);
    s.control->SetEnabled(false);
    s.Step(20, 0.02f); // clicked meanwhile
    const float rest = s.body->Position().y;
    EXPECT_TRUE(s.control->JumpRequested());
    EXPECT_LT(s.PeakHeight(30, 0.02f) - rest, 0.01f) << "no drive while disabled";
    EXPECT_TRUE(s.control->JumpRequested()) << "the request waits";
    s.control->SetEnabled(true);
    EXPECT_GT(s.PeakHeight(30, 0.02f) - rest, 0.15f);
    EXPECT_FALSE(s.control->JumpRequested());
}

TEST(BallUserControlMobile, ARequestInTheAirIsConsumedAndNotKeptForLanding) {
    MobileScene s;
    PlaySpans(s.t.GetEngine(), R"({"format":"rollkey-input","frames":200,"spans":[)" + ClickJump(51) + "]}");
    s.Step(50, 0.02f);
    s.body->SetPosition({0, 2.5f, 0}); // the ground ray (length 1) cannot reach the floor from here
    s.Step(1, 0.02f); // pressed
    s.Step(1, 0.02f); // clicked, and consumed by this frame's step in the air
    EXPECT_FALSE(s.control->JumpRequested());
    s.Step(60, 0.02f); // falls and lands
    const float rest = s.body->Position().y;
    EXPECT_NEAR(rest, 0.5f, 0.05f);
    EXPECT_LT(s.PeakHeight(30, 0.02f) - rest, 0.01f) << "no jump on landing";
}

} // namespace
} // namespace rk::test
