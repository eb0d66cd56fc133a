#pragma once

#include "ball/Ball.h"
#include "ball/BallAudioController.h"
#include "ball/BallCameraEffector.h"
#include "ball/BallFeedbackTypes.h"
#include "ball/BallParticleController.h"
#include "ball/PlayerSoundForCollider.h"
#include "ball/Surface.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/render/CameraShaker.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace rk::test {

/// A content folder of its own: the fixture layers, a level scene "Feedback" with a camera
/// that shakes, a plain floor ("Ground", x in -20..20), a floor of stone marked as a Surface
/// ("Stone", x in 40..80), both with their top at y = 0, and the player's ball at the origin
/// carrying every feedback component as a level authors it; the data assets "Stone" and
/// "Plain" and the template "StoneHit".
class FeedbackContent {
public:
    FeedbackContent() {
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(FixtureContentDir()) / "layers.json", dir_.Path() / "layers.json");
        Write("scenes.json", R"({ "scenes": ["Feedback"] })");
        Write("data/Stone.json", R"({ "type": "SurfaceData", "hitClips": ["clip:Impact1", "clip:Impact3"],
                                      "particleHit": "template:StoneHit", "frictionForce": 0.6 })");
        Write("data/Plain.json", R"({ "type": "SurfaceData" })");
        Write("templates/StoneHit.json", R"({ "name": "StoneHit", "components": [ { "type": "ParticleSystem", "looping": false } ] })");
        Write("scenes/Feedback.json", R"({ "objects": [
  { "name": "Camera", "position": [0, 6, -10], "components": [ { "type": "Camera" }, { "type": "CameraShaker" } ] },
  { "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
  { "name": "Stone", "layer": "Ground", "position": [60, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [40, 1, 40] }, { "type": "Surface", "surfaceData": "asset:Stone" } ] },
  { "name": "Ball", "tag": "Player", "layer": "Player", "position": [0, 0.5, 0],
    "components": [
      { "type": "Body", "mass": 1 },
      { "type": "SphereCollider", "radius": 0.5 },
      { "type": "Ball", "raycastMask": ["Ground"] },
      { "type": "BallUserControl", "controls": "PC" },
      { "type": "AudioSource" },
      { "type": "BallAudioController", "move": "/Ball/Rolling:AudioSource" },
      { "type": "BallParticleController", "moveParticles": "/Ball/Trail:ParticleSystem", "hitParticles": "/Ball/Hit:ParticleSystem" },
      { "type": "BallCameraEffector" },
      { "type": "PlayerSoundForCollider", "audioClips": ["clip:Impact1", "clip:Impact2", "clip:Impact3", "clip:Impact4"] } ],
    "children": [
      { "name": "Rolling", "components": [ { "type": "AudioSource", "clip": "clip:Roll", "loop": true, "playOnEnable": true } ] },
      { "name": "Trail", "components": [ { "type": "ParticleSystem", "emission": { "rateOverTime": 10 } } ] },
      { "name": "Hit", "components": [ { "type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 0.5,
                                         "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 12 } ] } } ] } ] }
] })");
    }

    std::string Dir() const { return dir_.Path().string(); }

private:
    void Write(const std::string& relative, const std::string& text) {
        const auto file = dir_.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    TempDir dir_;
};

/// The "Feedback" scene loaded into a headless engine, with its pieces at hand. Frames are
/// 0.02 s, one physics step each.
struct FeedbackScene {
    static constexpr float kDt = 0.02f;

    FeedbackContent content;
    TestScene t{TestSceneOptions{content.Dir()}};
    SceneObject* ball = nullptr;
    Body* body = nullptr;
    AudioSource* rolling = nullptr; ///< the rolling sound driven by BallAudioController
    AudioSource* impact = nullptr; ///< the ball's own source, used by PlayerSoundForCollider
    ParticleSystem* trail = nullptr;
    ParticleSystem* hit = nullptr;
    CameraShaker* shaker = nullptr;
    NoticeRecorder* notices = nullptr; ///< the contacts the ball hears

    FeedbackScene() {
        if (!t.Types().Find("BallAudioController")) RegisterBallFeedbackTypes(t.Types());
        if (auto error = t.Load("Feedback")) ADD_FAILURE() << *error;
        Scene& scene = t.GetScene();
        ball = scene.FindObject("/Ball");
        body = ball->GetComponent<Body>();
        impact = ball->GetComponent<AudioSource>();
        rolling = scene.FindObject("/Ball/Rolling")->GetComponent<AudioSource>();
        trail = scene.FindObject("/Ball/Trail")->GetComponent<ParticleSystem>();
        hit = scene.FindObject("/Ball/Hit")->GetComponent<ParticleSystem>();
        shaker = scene.FindObject("/Camera")->GetComponent<CameraShaker>();
        notices = &ball->AddComponent<NoticeRecorder>();
    }

    /// Lets the ball float without gravity at `at`, moving at exactly `velocity` (no drag
    /// either), so its speed and any impact speed are exact.
    void Float(Vec3 at, Vec3 velocity) {
        body->SetUseGravity(false);
        body->SetDrag(0);
        body->SetPosition(at);
        body->SetVelocity(velocity);
        body->SetAngularVelocity({0, 0, 0});
    }

    /// Runs frames until the ball's first contact has been heard (at most `maxFrames`);
    /// false when none came.
    bool RunToFirstContact(int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            t.Step(1, kDt);
            if (notices->Count("contact") > 0) return true;
        }
        return false;
    }
};

} // namespace rk::test
