#include "ball/BallFeedbackScene.h"

#include "platform/data/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <glm/geometric.hpp>

#include <map>
#include <set>

namespace rk::test {
namespace {

constexpr float kRadius = 0.5f;

TEST(BallFeedback, RollingVolumeAndTrailRateFollowTheSpeed) {
    // The ball floats without gravity at an exact speed: 0.2 above the floor its ground ray
    // (1 long) still hits, at 3 up it misses.
    struct Case {
        const char* name;
        float height;
        float speed;
        float volume;
        bool trail;
        float rate;
    };
    for (auto c : {Case{"on the ground at speed 5", kRadius + 0.2f, 5, 0.5f, true, 2.5f},
                   Case{"on the ground at speed 15: full volume", kRadius + 0.2f, 15, 1, true, 7.5f},
                   Case{"in the air at speed 5: silent", 3, 5, 0, true, 2.5f},
                   Case{"on the ground at speed 0.1: no trail", kRadius + 0.2f, 0.1f, 0.01f, false, 0},
                   Case{"at rest", kRadius + 0.2f, 0, 0, false, 0}}) {
        SCOPED_TRACE(c.name);
        FeedbackScene s;
        s.Float({0, c.height, 0}, {c.speed, 0, 0});
        s.t.Step(1, FeedbackScene::kDt);
        ASSERT_EQ(glm::length(s.body->Velocity()), c.speed);
        EXPECT_FLOAT_EQ(s.rolling->Volume(), c.volume);
        EXPECT_TRUE(s.rolling->IsPlaying());
        EXPECT_EQ(s.trail->emission.enabled, c.trail);
        if (c.trail) {
            EXPECT_FLOAT_EQ(s.trail->emission.rateOverTime, c.rate);
        }

        const long long before = s.trail->EmittedTotal();
        s.t.Advance(4, FeedbackScene::kDt);
        EXPECT_NEAR(static_cast<double>(s.trail->EmittedTotal() - before), 4 * c.rate, 1.0);
    }
}

TEST(BallFeedback, ARollingBallIsHeardUntilItJumpsAndItsTrailStaysBehind) {
    FeedbackScene s;
    s.t.Advance(0.5f, FeedbackScene::kDt); // settles on the floor
    s.body->SetVelocity({4, 0, 0});
    s.body->SetAngularVelocity({0, 0, -4 / kRadius});
    s.t.Advance(1.5f, FeedbackScene::kDt);
    const float speed = glm::length(s.body->Velocity());
    ASSERT_GT(speed, 3);
    EXPECT_FLOAT_EQ(s.rolling->Volume(), speed * 0.1f);
    EXPECT_FLOAT_EQ(s.trail->emission.rateOverTime, speed / 2);
    ASSERT_GT(s.trail->ParticleCount(), 0u);

    s.body->AddImpulse({0, 6, 0});
    s.t.Step(10, FeedbackScene::kDt);
    ASSERT_GT(s.body->Position().y, 1.1f); // the ground ray (1 long) misses the floor
    EXPECT_EQ(s.rolling->Volume(), 0);
    EXPECT_TRUE(s.trail->emission.enabled); // the trail follows the speed in the air too

    // Stopped dead: the trail stops making particles, those made live on for their lifetime.
    s.body->SetVelocity({0, 0, 0});
    s.body->SetUseGravity(false);
    s.t.Step(1, FeedbackScene::kDt);
    EXPECT_FALSE(s.trail->emission.enabled);
    const long long made = s.trail->EmittedTotal();
    EXPECT_GT(s.trail->ParticleCount(), 0u);
    s.t.Advance(1, FeedbackScene::kDt);
    EXPECT_EQ(s.trail->EmittedTotal(), made);
}

/// Checks that the camera's shake is the one asked with `magnitude`, `roughness` and fades:
/// a second shaker of the same seed, asked for exactly that, moves the view identically
/// frame by frame until both shakes have ended.
void ExpectShake(FeedbackScene& s, CameraShaker& witness, float magnitude, float roughness, float fadeIn, float fadeOut) {
    ASSERT_EQ(s.shaker->ActiveShakeCount(), 1u);
    witness.ShakeOnce(magnitude, roughness, fadeIn, fadeOut);
    const float dt = s.t.GetEngine().GetTime().DeltaTime();
    witness.Advance(dt);
    int frames = 0;
    for (; frames < 200 && (s.shaker->ActiveShakeCount() > 0 || witness.ActiveShakeCount() > 0); ++frames) {
        SCOPED_TRACE(frames);
        ASSERT_EQ(s.shaker->ActiveShakeCount(), witness.ActiveShakeCount());
        ASSERT_TRUE(s.shaker->PositionOffset() == witness.PositionOffset());
        ASSERT_TRUE(s.shaker->RotationOffset() == witness.RotationOffset());
        s.t.Step(1, FeedbackScene::kDt);
        witness.Advance(dt);
    }
    // The shake lasts its two fades (the frame that completes the fade-in counts once).
    EXPECT_GE(frames * dt, fadeIn + fadeOut - dt);
    EXPECT_LE(frames * dt, fadeIn + fadeOut + 2 * dt);
}

/// A camera shaker of the scene's seed that is never enabled, so it never becomes the shared
/// one and moves only when the test advances it.
CameraShaker& Witness(FeedbackScene& s) {
    SceneObject& o = s.t.Create("Witness");
    o.SetActive(false);
    auto& witness = o.AddComponent<CameraShaker>();
    witness.SetEnabled(false);
    o.SetActive(true);
    return witness;
}

TEST(BallFeedback, ImpactsFireAboveTheirThresholdOnlyAndHitParticlesNeedASurface) {
    // The ball moves straight down without gravity, so the impact speed is exact.
    struct Case {
        const char* name;
        float x; ///< 0: the plain floor, 60: the stone Surface
        float speed;
        bool particles;
    };
    for (auto c : {Case{"stone at exactly the threshold", 60, 1, false}, Case{"plain floor at exactly the threshold", 0, 1, false},
                   Case{"stone just above the threshold", 60, 1.0001f, true}, Case{"stone at speed 10", 60, 10, true},
                   Case{"plain floor at speed 10", 0, 10, false}, Case{"plain floor at speed 4", 0, 4, false}}) {
        SCOPED_TRACE(c.name);
        FeedbackScene s;
        CameraShaker& witness = Witness(s);
        s.Float({c.x, kRadius + 0.05f, 0}, {0, -c.speed, 0});
        ASSERT_TRUE(s.RunToFirstContact());
        ASSERT_EQ(glm::length(s.notices->entries.front().relativeVelocity), c.speed);
        const bool hard = c.speed > 1;

        EXPECT_EQ(s.hit->IsPlaying(), c.particles);
        EXPECT_EQ(s.hit->ParticleCount() > 0, c.particles);
        EXPECT_EQ(s.impact->IsPlaying(), hard);
        if (hard) {
            ASSERT_TRUE(s.impact->Clip());
            EXPECT_TRUE(s.impact->Clip()->Name().starts_with("Impact")) << s.impact->Clip()->Name();
            ExpectShake(s, witness, c.speed * 0.2f, c.speed * 0.01f, c.speed * 0.01f, c.speed * 0.01f);
        } else {
            EXPECT_EQ(s.shaker->ActiveShakeCount(), 0u);
            EXPECT_FALSE(s.impact->Clip());
        }
    }
}

TEST(BallFeedback, AHardLandingOnAPlainFloorShakesByItsImpactSpeedWithoutHitParticles) {
    FeedbackScene s;
    CameraShaker& witness = Witness(s);
    s.body->SetPosition({0, 4, 0});
    ASSERT_TRUE(s.RunToFirstContact());
    const float speed = glm::length(s.notices->entries.front().relativeVelocity);
    ASSERT_GT(speed, 7);
    EXPECT_FALSE(s.hit->IsPlaying());
    EXPECT_TRUE(s.impact->IsPlaying());
    ExpectShake(s, witness, speed * 0.2f, speed * 0.01f, speed * 0.01f, speed * 0.01f);
}

TEST(BallFeedback, TheShakeSwitchedOffOnTheAccessibilityPageLeavesTheCameraStill) {
    FeedbackScene s;
    SaveSystem(s.t.GetEngine().Prefs()).SaveBool(SaveKeys::kCameraShakeOff, true);
    s.body->SetPosition({0, 4, 0});
    ASSERT_TRUE(s.RunToFirstContact());
    EXPECT_TRUE(s.impact->IsPlaying()) << "only the shake is off";
    EXPECT_EQ(s.shaker->ActiveShakeCount(), 0u);
}

TEST(BallFeedback, AuthoredThresholdsAndFactorsAreUsed) {
    FeedbackScene s;
    CameraShaker& witness = Witness(s);
    auto* effector = s.ball->GetComponent<BallCameraEffector>();
    effector->minRelativeVelocity = 5;
    effector->magnitudeMultiplay = 0.5f;
    effector->roughnessMultiplay = 2;
    effector->fadeInTimeMultiplay = 0.05f;
    effector->fadeOutTimeMultiplay = 0.1f;
    s.ball->GetComponent<BallParticleController>()->minRelativeVelocity = 5;
    s.ball->GetComponent<PlayerSoundForCollider>()->minRealtiveVelosity = 5;

    // At 5 (the raised thresholds) nothing fires; at 6 everything does, shaken by the factors.
    s.Float({60, kRadius + 0.05f, 0}, {0, -5, 0});
    ASSERT_TRUE(s.RunToFirstContact());
    EXPECT_FALSE(s.hit->IsPlaying());
    EXPECT_FALSE(s.impact->IsPlaying());
    EXPECT_EQ(s.shaker->ActiveShakeCount(), 0u);

    s.notices->entries.clear();
    s.Float({60, kRadius + 2, 0}, {0, -6, 0});
    ASSERT_TRUE(s.RunToFirstContact());
    ASSERT_EQ(glm::length(s.notices->entries.back().relativeVelocity), 6);
    EXPECT_TRUE(s.hit->IsPlaying());
    EXPECT_TRUE(s.impact->IsPlaying());
    ExpectShake(s, witness, 6 * 0.5f, 6 * 2.0f, 6 * 0.05f, 6 * 0.1f);
}

TEST(PlayerSoundForCollider, EachHardContactPlaysOneClipOfItsListFromTheStart) {
    FeedbackScene s;
    const auto& clips = s.ball->GetComponent<PlayerSoundForCollider>()->audioClips;
    std::set<const AudioClip*> listed;
    for (const auto& clip : clips) listed.insert(clip.Get());

    // Crates dropping side by side on the plain floor, each with the ball's list of clips,
    // each source busy with a looping sound that the impact must cut off.
    struct Crate {
        AudioSource* source;
        NoticeRecorder* notices;
    };
    std::vector<Crate> crates;
    for (int i = 0; i < 24; ++i) {
        SceneObject& o = s.t.Create("Crate" + std::to_string(i));
        o.SetActive(false);
        o.SetPosition({-15.0f + 1.2f * static_cast<float>(i), kRadius + 0.05f, 10});
        auto& b = o.AddComponent<Body>();
        b.SetUseGravity(false);
        o.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        auto& source = o.AddComponent<AudioSource>();
        source.SetClip(s.rolling->Clip());
        source.SetLoop(true);
        o.AddComponent<PlayerSoundForCollider>().audioClips = clips;
        auto& notices = o.AddComponent<NoticeRecorder>();
        o.SetActive(true);
        b.SetVelocity({0, -3, 0});
        source.Play();
        crates.push_back({&source, &notices});
    }
    s.t.Step(10, FeedbackScene::kDt);

    std::map<const AudioClip*, int> picks;
    for (const Crate& crate : crates) {
        ASSERT_EQ(crate.notices->Count("contact", "Ground"), 1);
        ASSERT_TRUE(crate.source->IsPlaying());
        EXPECT_TRUE(listed.count(crate.source->Clip().Get()));
        EXPECT_LT(crate.source->PlaybackSeconds(), 10 * FeedbackScene::kDt);
        ++picks[crate.source->Clip().Get()];
    }
    EXPECT_EQ(picks.size(), listed.size()); // every clip of the list comes up, the last one too
}

TEST(PlayerSoundForCollider, AnEmptyListPlaysNothing) {
    FeedbackScene s;
    s.ball->GetComponent<PlayerSoundForCollider>()->audioClips.clear();
    s.Float({0, kRadius + 0.05f, 0}, {0, -10, 0});
    ASSERT_TRUE(s.RunToFirstContact());
    EXPECT_FALSE(s.impact->IsPlaying());
    EXPECT_EQ(s.shaker->ActiveShakeCount(), 1u); // the rest of the feedback goes on
}

TEST(SurfaceData, CarriesItsAuthoredClipsEffectAndFriction) {
    FeedbackScene s;
    ContentLibrary& content = s.t.GetEngine().Content();
    auto& stone = dynamic_cast<SurfaceData&>(content.Asset("Stone"));
    EXPECT_EQ(s.t.GetScene().FindObject("/Stone")->GetComponent<Surface>()->SurfaceData(), &stone);
    EXPECT_FLOAT_EQ(stone.FrictionForce(), 0.6f);
    ASSERT_NE(stone.ParticleHit(), nullptr);
    EXPECT_EQ(stone.ParticleHit()->TemplateName(), "StoneHit");

    std::map<std::string, int> drawn;
    for (int i = 0; i < 200; ++i) {
        Ref<AudioClip> clip = stone.HitClip(s.t.GetEngine().GetRandom());
        ASSERT_TRUE(clip);
        ++drawn[clip->Name()];
    }
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn["Impact1"], 60);
    EXPECT_GT(drawn["Impact3"], 60);

    auto& plain = dynamic_cast<SurfaceData&>(content.Asset("Plain"));
    EXPECT_FALSE(plain.HitClip(s.t.GetEngine().GetRandom()));
    EXPECT_EQ(plain.ParticleHit(), nullptr);
    EXPECT_EQ(plain.FrictionForce(), 1);
}

} // namespace
} // namespace rk::test
