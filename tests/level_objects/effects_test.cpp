/*
 * Checks the components that change or clean up visual and sound effects over time: a light driven
 * by curves, particle systems that remove their object, objects that leave effects behind when
 * destroyed, and debug shapes. Each test builds a LevelObjectScene from inline JSON, a named scene
 * or a template, steps it by a known time and reads the resulting components or counts root
 * objects. Many expected values depend on the exact number and length of the frames, so changing a
 * step count means working the numbers out again.
 */
#include "level_objects/DestroyAudio.h"
#include "level_objects/DestroyParticles.h"
#include "level_objects/LevelDebugShapes.h"
#include "level_objects/LevelObjectScene.h"
#include "level_objects/LightTimeController.h"
#include "level_objects/ParticleDestroyer.h"
#include "level_objects/WindZone.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/DebugGui.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

// Builds a scene with one light and its controller. The colour starts at zero in all four
// channels, so whatever a test reads there later was put there by the controller.
std::string Lamp(const char* data, const char* endMode, const char* valueMode = "Set", float intensity = 1) {
    return std::string(R"([ { "name": "Lamp", "components": [
        { "type": "Light", "lightType": "Point", "color": [0, 0, 0, 0], "intensity": )") +
        std::to_string(intensity) + R"( },
        { "type": "LightTimeController", "endMode": ")" +
        endMode + R"(", "lightCurveValueMode": ")" + valueMode + R"(", "controllerData": "asset:)" + data + R"(" } ] } ])";
}

TEST(LightTimeController, IntensityFollowsTheCurveAndRestartsPastTheLastKey) {
    LevelObjectScene s;
    s.Load(Lamp("Flicker", "ResetTime"));
    Light& light = *s.Object("/Lamp").GetComponent<Light>();
    auto& timer = *s.Object("/Lamp").GetComponent<LightTimeController>();
    s.Step(25); // 0.5 s on the linear curve 0 -> 2 over the first second
    EXPECT_NEAR(light.intensity, 1.0f, 1e-3f);
    // 75 frames of 0.02 s make 1.5 s. The curve peaks at 2 after one second and falls to 1 at two
    // seconds, so it reads 1.5 on the way down.
    s.Step(50);
    EXPECT_NEAR(light.intensity, 1.5f, 1e-3f);
    // The last key is at 2 s: the first frame past it sets the time back to 0.
    bool restarted = false;
    // From 1.5 s, steps of 0.03 s pass the 2 s key on the 17th frame, at 2.01 s. The limit of 60
    // keeps a controller that never restarts from hanging the test.
    for (int i = 0; i < 60 && !restarted; ++i) {
        s.Step(1, 0.03f);
        // Comparing with exactly 0 works because the time is set back, not wrapped: the 0.01 s
        // beyond the key is dropped.
        restarted = timer.TimeLeft() == 0;
    }
    EXPECT_TRUE(restarted);
    // A quarter of a second into the rising part gives 0.25 * 2 = 0.5.
    s.Step(1, 0.25f);
    EXPECT_NEAR(light.intensity, 0.5f, 1e-3f) << "the curve starts again";
}

TEST(LightTimeController, ColourClosesAFixedShareOfItsGapEachFrame) {
    struct Case {
        const char* data;
        int frames;
        Rgba expected;
    };
    // Each frame leaves 95 percent of the remaining gap, so after ten frames 0.95^10, about 0.599,
    // is left and a channel heading for 1 stands at about 0.401.
    const float kept = std::pow(0.95f, 10.0f);
    // "Halving" closes the whole gap in one frame, the upper end of the share; "Steady" also shows
    // that red, which has no gap, stays at 0.
    for (const Case& c : {Case{"Steady", 10, {0, 0, 1 - kept, 1 - kept}}, Case{"Halving", 1, {1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.data);
        LevelObjectScene s;
        s.Load(Lamp(c.data, "Nothing"));
        Light& light = *s.Object("/Lamp").GetComponent<Light>();
        s.Step(c.frames, 0.01f);
        EXPECT_NEAR(light.color.r, c.expected.r, 1e-4f);
        EXPECT_NEAR(light.color.b, c.expected.b, 1e-4f);
        EXPECT_NEAR(light.color.a, c.expected.a, 1e-4f);
    }
}

TEST(LightTimeController, EndModesAndMultiply) {
    {
        LevelObjectScene s;
        // The end mode here is ResetTime, yet the light goes: an empty curve overrides the mode.
        s.Load(Lamp("NoKeys", "ResetTime"));
        s.Step();
        EXPECT_EQ(s.CountRoots("Lamp"), 0) << "an empty curve destroys the light before its first frame";
    }
    {
        LevelObjectScene s;
        s.Load(Lamp("Flicker", "DestroyThis"));
        // 1.98 s is just short of the last key at 2 s, and the next 0.06 s lead to 2.04 s, so the
        // two checks close in on the moment of removal.
        s.Advance(1.98f);
        EXPECT_EQ(s.CountRoots("Lamp"), 1);
        s.Advance(0.06f);
        EXPECT_EQ(s.CountRoots("Lamp"), 0) << "destroyed once past the last key";
    }
    {
        LevelObjectScene s;
        s.Load(Lamp("Flicker", "Nothing"));
        s.Advance(5);
        EXPECT_NEAR(s.Object("/Lamp").GetComponent<Light>()->intensity, 1.0f, 1e-4f) << "read past the last key";
    }
    {
        LevelObjectScene s;
        // "Multilay" is the mode's spelling in the data and must be kept. In this mode each frame
        // multiplies the light's current intensity, so 8 becomes 4, 2 and 1, and the result
        // depends on the number of frames.
        s.Load(Lamp("Halving", "ResetTime", "Multilay", 8));
        s.Step(3);
        EXPECT_NEAR(s.Object("/Lamp").GetComponent<Light>()->intensity, 1.0f, 1e-4f) << "8 halved in three frames";
    }
}

TEST(ParticleDestroyer, RemovesTheEffectOnceItsParticlesAreDone) {
    LevelObjectScene s;
    SceneObject& puff = s.GetScene().Instantiate(s.GetEngine().Content().Template("Puff"), {0, 0, 0}, IdentityQuat());
    ParticleSystem& particles = *puff.GetComponent<ParticleSystem>();
    // These steps show that the effect really ran, so its later removal is not that of a system
    // that never emitted.
    s.Step(3);
    EXPECT_TRUE(particles.IsPlaying());
    EXPECT_GT(particles.ParticleCount(), 0u);
    s.Advance(1.0f);
    EXPECT_EQ(s.CountRoots("Puff"), 0);

    SceneObject& idle = s.Create("Idle");
    // The object is inactive while it is put together, so playOnAwake is already false when its
    // components wake.
    idle.SetActive(false);
    idle.AddComponent<ParticleSystem>().playOnAwake = false;
    idle.AddComponent<ParticleDestroyer>();
    idle.SetActive(true);
    s.Step();
    EXPECT_EQ(s.CountRoots("Idle"), 0) << "never started: gone at the first physics step";
}

TEST(LeaveBehindEffects, DestroyedObjectLeavesItsEffectsWhereItWas) {
    LevelObjectScene s;
    // Load returns an optional that is empty on success, hence the negated check.
    ASSERT_FALSE(s.Test().Load("Effects").has_value());
    s.Step();
    Destroy(s.Object("/Barrel"));
    s.Step(2);
    EXPECT_EQ(s.CountRoots("Barrel"), 0);
    ASSERT_EQ(s.CountRoots("Puff"), 1);
    ASSERT_EQ(s.CountRoots("Bang"), 1);
    // The effects are new roots, so they are found by name among all roots; both must have taken
    // over the barrel's position and rotation.
    for (size_t i = 0; i < s.GetScene().RootCount(); ++i) {
        SceneObject& o = s.GetScene().Root(i);
        if (o.Name() != "Puff" && o.Name() != "Bang") continue;
        EXPECT_EQ(o.Position(), Vec3(1, 2, 3));
        EXPECT_EQ(o.Rotation(), IdentityQuat());
    }
    EXPECT_TRUE(s.Object("/Bang").GetComponent<AudioSource>()->IsPlaying());
    s.Advance(1.0f);
    EXPECT_EQ(s.CountRoots("Puff"), 0) << "the puff cleans itself up";
}

TEST(LeaveBehindEffects, UnloadingTheSceneLeavesNothingBehind) {
    LevelObjectScene s;
    ASSERT_FALSE(s.Test().Load("Effects").has_value());
    s.Step(2);
    // Loading another scene also takes the barrel away, but this must not count as a destruction
    // that leaves effects: they would turn up as roots in the new scene.
    ASSERT_FALSE(s.Test().Load("Blank").has_value());
    s.Step(3);
    EXPECT_EQ(s.GetScene().Name(), "Blank");
    EXPECT_EQ(s.GetScene().RootCount(), 0u);
}

TEST(LevelDebugShapes, OffByDefaultAndShownWhenSwitchedOn) {
    LevelObjectScene s;
    s.Load(R"([ { "name": "Center", "position": [0, 1, 0] }, { "name": "Zone", "components": [
        { "type": "WindZone", "forceCenter": "/Center", "forceVector": [10, 0, 0] } ] } ])");
    s.Step();
    LevelDebugShapes& shapes = LevelDebugShapes::Of(s.GetScene());
    // This step runs with the shapes already fetched but switched off, so the empty list is the
    // result of the switch.
    s.Step();
    EXPECT_TRUE(shapes.Lines().empty());
    shapes.enabled = true;
    s.Step();
    ASSERT_EQ(shapes.Lines().size(), 1u);
    EXPECT_EQ(shapes.Lines()[0].from, Vec3(0, 1, 0));
    // The line starts at the centre marker, not at the zone, and the force of 10 along x is shown
    // with a length of 1.
    EXPECT_EQ(shapes.Lines()[0].to, Vec3(1, 1, 0));
}

TEST(LevelDebugShapes, ShapesAreDrawnThroughTheCamera) {
    LevelObjectScene s;
    s.Load(R"([ { "name": "Eye", "position": [0, 1, -10], "components": [ { "type": "Camera" } ] },
                { "name": "Behind", "position": [0, 1, -20] } ])");
    // The component tests `enabled` itself before drawing, as the shapes are requested anew on
    // each overlay pass.
    struct Guide : Component {
        void OnDebugOverlay() override {
            LevelDebugShapes& shapes = LevelDebugShapes::Of(GetScene());
            if (!shapes.enabled) return;
            shapes.Line(*this, {-1, 1, 0}, {1, 1, 0}, {1, 0, 0, 1});
            shapes.Line(*this, {0, 1, 0}, {0, 1, -20}, {1, 0, 0, 1}); // ends behind the camera: not drawn
            shapes.Cube(*this, {0, 1, 0}, 2, {0, 1, 0, 1});
        }
    };
    s.Create("Guide").AddComponent<Guide>();
    ui::DebugGui& gui = ui::GetDebugGui(*s.GetScene().Find<Guide>());
    // Tracing has to be on before the steps, since the calls are logged while the overlay is
    // drawn.
    gui.SetTracing(true);
    LevelDebugShapes::Of(s.GetScene()).enabled = true;
    s.Step(2);
    const auto& trace = gui.Trace();
    const auto lines = std::count_if(trace.begin(), trace.end(), [](const std::string& call) { return call.starts_with("Line "); });
    // One visible guide line plus the 12 edges of the cube; the line reaching z = -20, behind the
    // eye at z = -10, adds none.
    EXPECT_EQ(lines, 1 + 12);
}

} // namespace
} // namespace rk::test
