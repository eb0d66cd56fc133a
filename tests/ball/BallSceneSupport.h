#pragma once

#include "ball/Ball.h"
#include "ball/BallUserControl.h"
#include "platform/input/InputTestSupport.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "support/TestScene.h"

#include <memory>

namespace rk::test {

/// A level in miniature on real Bullet: a wide static floor on the "Ground" layer, a camera
/// behind and above the start looking down at it, and the player's ball resting on the floor
/// at the origin (Body, sphere collider, Ball, BallUserControl, tag "Player").
struct BallScene {
    static constexpr int kGroundLayer = 1; // tests/fixtures/content/layers.json
    static constexpr int kPlayerLayer = 2;

    TestScene t;
    Camera* camera = nullptr;
    SceneObject* ballObject = nullptr;
    Body* body = nullptr;
    Ball* ball = nullptr;
    BallUserControl* control = nullptr;

    /// With `activate` false the ball's object stays inactive, so references can be set on its
    /// components before their creation (as scene data does); SetActive(true) then creates them.
    /// `options`: another data folder, for runs that read what an earlier engine saved.
    explicit BallScene(Vec3 cameraEuler = {30, 0, 0}, ControlsType controls = ControlsType::PC, bool activate = true,
                       TestSceneOptions options = {})
        : t(std::move(options)) {
        Engine& engine = t.GetEngine();
        if (!engine.GetModule<PhysicsModule>()) engine.AddModule(std::make_unique<PhysicsModule>());
        InputOf(engine);

        SceneObject& ground = t.Create("Ground");
        ground.SetLayer(kGroundLayer);
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});

        SceneObject& cam = t.Create("Camera");
        cam.SetPosition({0, 6, -10});
        cam.SetRotation(QuatFromEuler(cameraEuler));
        camera = &cam.AddComponent<Camera>();

        ballObject = &t.Create("Ball");
        ballObject->SetActive(false);
        ballObject->SetTag("Player");
        ballObject->SetLayer(kPlayerLayer);
        ballObject->SetPosition({0, 0.5f, 0});
        body = &ballObject->AddComponent<Body>();
        ballObject->AddComponent<SphereCollider>();
        ball = &ballObject->AddComponent<Ball>();
        ball->raycastMask = LayerMask::Of(kGroundLayer);
        control = &ballObject->AddComponent<BallUserControl>();
        control->controls = controls;
        if (activate) ballObject->SetActive(true);
    }

    /// Runs frames of `dt` until the ball has settled on the floor.
    void Settle(float dt = 0.02f) { t.Advance(1.0f, dt); }
    void Step(int frames, float dt) { t.Step(frames, dt); }
    /// Physics steps the next frame of `dt` will run.
    int StepsInFrame(float dt) {
        const double before = t.GetEngine().GetTime().PhysicsTime();
        t.Step(1, dt);
        return static_cast<int>(std::lround((t.GetEngine().GetTime().PhysicsTime() - before) / Time::kFixedDeltaTime));
    }
    /// The highest the ball's centre gets over the next `frames` frames of `dt`.
    float PeakHeight(int frames, float dt) {
        float peak = body->Position().y;
        for (int i = 0; i < frames; ++i) {
            t.Step(1, dt);
            peak = std::max(peak, body->Position().y);
        }
        return peak;
    }
};

} // namespace rk::test
