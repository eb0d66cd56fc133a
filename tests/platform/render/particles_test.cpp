/*
 * Runs particle systems inside a headless engine and counts what they emit, keep and drop as game
 * time passes. Frames are fixed steps, 0.02 s unless a test says otherwise, so expected counts
 * follow from rate times seconds. Two figures are watched together: the total ever emitted, which
 * keeps growing across restarts, and the number now alive, which falls as lifetimes end or the
 * system is cleared.
 */
#include "HeadlessRender.h"

#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>

namespace rk::test {
namespace {

/// A particle system on a new object, set up by `configure` before its creation: 10 per
/// second, each living 5 s, no variation, playing on awake.
ParticleSystem& MakeSystem(HeadlessRender& run, const char* name = "Sparks", bool playOnAwake = true,
                           const std::function<void(ParticleSystem&)>& configure = {}) {
    SceneObject& o = run.Create(name);
    // The object is inactive while the component is added and its fields are set. Switching it on
    // afterwards lets play-on-awake start with the finished settings; on an active object it could
    // start with the defaults.
    o.SetActive(false);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.startLifetime = 5;
    ps.variation = 0;
    ps.emission.rateOverTime = 10;
    if (configure) configure(ps);
    o.SetActive(true);
    return ps;
}

TEST(ParticlesTest, RateOverTimeEmitsThatManyPerSecondOfGameTime) {
    struct Case {
        const char* name;
        float rate;
        int frames;
        float dt;
        int expected;
    };
    // The expected count is rate * frames * dt, for example 2.5 * 100 * 0.02 = 5. No run exceeds 2
    // s while particles live 5 s, so the number alive equals the number emitted.
    for (const Case& c : {Case{"10 per second for 1 s", 10, 50, 0.02f, 10}, Case{"2.5 per second for 2 s", 2.5f, 100, 0.02f, 5},
                          Case{"uneven frames", 30, 60, 1.0f / 60.0f, 30}, Case{"rate 0", 0, 50, 0.02f, 0}}) {
        SCOPED_TRACE(c.name);
        HeadlessRender run;
        ParticleSystem& ps = MakeSystem(run);
        ps.emission.rateOverTime = c.rate;
        run.Step(c.frames, c.dt);
        EXPECT_EQ(ps.EmittedTotal(), c.expected);
        EXPECT_EQ(ps.ParticleCount(), static_cast<size_t>(c.expected));
    }
}

TEST(ParticlesTest, EmissionOffStopsNewParticlesWhileThoseEmittedLiveOn) {
    HeadlessRender run;
    ParticleSystem& ps = MakeSystem(run);
    ps.startLifetime = 1;
    run.Step(25); // 0.5 s: 5 particles
    ASSERT_EQ(ps.ParticleCount(), 5u);
    ps.emission.enabled = false;
    run.Step(10);
    EXPECT_EQ(ps.EmittedTotal(), 5);
    EXPECT_EQ(ps.ParticleCount(), 5u) << "particles already emitted live on";
    EXPECT_TRUE(ps.IsPlaying());
    // This brings the run to 76 frames, or 1.52 s. The last particle came at about 0.5 s and lives
    // 1 s, so it has just died.
    run.Step(41);
    EXPECT_EQ(ps.ParticleCount(), 0u) << "and die at the end of their lifetime";
    ps.emission.enabled = true;
    ps.emission.rateOverTime = 20;
    // One second at 20 per second adds 20 to the first 5. The time spent switched off must not be
    // made up for with extra particles.
    run.Step(50);
    EXPECT_EQ(ps.EmittedTotal(), 25);
}

TEST(ParticlesTest, BurstsFireAtTheirTimesInEveryCycle) {
    HeadlessRender run;
    ParticleSystem& ps = MakeSystem(run);
    ps.emission.rateOverTime = 0;
    // The burst is due at 0.5 s with 7 particles and fires twice, 0.25 s apart, so at 0.5 s and
    // 0.75 s of a cycle.
    ps.emission.bursts = {{0.5f, 7, 2, 0.25f}};
    ps.duration = 2;
    run.Step(20); // 0.4 s
    EXPECT_EQ(ps.EmittedTotal(), 0);
    run.Step(10); // 0.6 s
    EXPECT_EQ(ps.EmittedTotal(), 7);
    run.Step(10); // 0.8 s
    EXPECT_EQ(ps.EmittedTotal(), 14);
    // A cycle lasts 2 s, so the first burst of the second cycle is due at 2.5 s. At 2.2 s the
    // total is still 14, and at 2.6 s it is 21.
    run.Step(70); // 2.2 s: into the second cycle, its bursts not yet due
    EXPECT_EQ(ps.EmittedTotal(), 14);
    run.Step(20); // 2.6 s
    EXPECT_EQ(ps.EmittedTotal(), 21);
}

TEST(ParticlesTest, PlayingStateOfANonLoopingSystem) {
    HeadlessRender run;
    ParticleSystem& ps = MakeSystem(run, "Burst", false);
    ps.looping = false;
    ps.duration = 0.5f;
    ps.startLifetime = 0.5f;
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0, 12, 1, 0}};
    run.Step(3);
    EXPECT_FALSE(ps.IsPlaying()) << "never started";
    EXPECT_EQ(ps.ParticleCount(), 0u);

    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    run.Step();
    EXPECT_EQ(ps.ParticleCount(), 12u);
    run.Step(30); // 0.62 s: the cycle is over, particles still alive
    EXPECT_FALSE(ps.IsEmitting());
    run.Step(30);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying()) << "stops playing when its last particle dies";

    ps.Play();
    run.Step();
    // Play does not reset the total: 12 from the first run and 12 from the second make 24.
    EXPECT_EQ(ps.EmittedTotal(), 24) << "played again, it bursts again";
}

TEST(ParticlesTest, StopKeepsParticlesUnlessCleared) {
    HeadlessRender run;
    ParticleSystem& ps = MakeSystem(run);
    run.Step(50);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    // Had it still been emitting, these 0.2 s would have added 2 particles. None of the 10 dies
    // meanwhile, as the oldest is far from its 5 s.
    run.Step(10);
    EXPECT_EQ(ps.ParticleCount(), 10u);
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u);
}

TEST(ParticlesTest, StartColourAppliesToNewParticlesOnly) {
    HeadlessRender run;
    ParticleSystem& ps = MakeSystem(run);
    ps.startColor = {1, 0, 0, 1};
    run.Step(25);
    ps.startColor = {0, 0, 1, 1};
    run.Step(25);
    int red = 0, blue = 0;
    for (size_t i = 0; i < ps.ParticleCount(); ++i) {
        const Rgba c = ps.ParticleAt(i).color;
        // Exact comparison works because a particle keeps the colour it was born with. Each half
        // second at 10 per second makes 5 particles.
        red += c == Rgba{1, 0, 0, 1};
        blue += c == Rgba{0, 0, 1, 1};
    }
    EXPECT_EQ(red, 5);
    EXPECT_EQ(blue, 5);
}

TEST(ParticlesTest, SizeLifetimeGravityAndTheLimit) {
    HeadlessRender run;
    ParticleSystem& ps = MakeSystem(run);
    ps.startSpeed = 0;
    ps.startSize = 0.7f;
    ps.startLifetime = 2;
    ps.gravityModifier = 1;
    // Emit creates the particle at once, so it can be read before a frame has run.
    ps.Emit(1);
    const float startY = ps.ParticleAt(0).position.y;
    EXPECT_FLOAT_EQ(ps.ParticleAt(0).size, 0.7f);
    EXPECT_FLOAT_EQ(ps.ParticleAt(0).lifetime, 2);
    // Without further emission the single particle stays at index 0, and its 2 s lifetime outlasts
    // the fall.
    ps.emission.enabled = false;
    run.Step(25); // 0.5 s of falling: about 1.2 units
    EXPECT_LT(ps.ParticleAt(0).position.y, startY - 1.1f);
    EXPECT_GT(ps.ParticleAt(0).position.y, startY - 1.4f);

    HeadlessRender capped;
    ParticleSystem& few = MakeSystem(capped, "Few", true, [](ParticleSystem& s) { s.maxParticles = 4; });
    few.Emit(100);
    EXPECT_EQ(few.ParticleCount(), 4u);
    // A second at rate 10 would add 10 particles, but the first 4 are still alive and fill the
    // limit.
    capped.Step(50);
    EXPECT_EQ(few.ParticleCount(), 4u) << "no more are made while the limit lives";
    few.maxParticles = 2;
    // The old particles are removed first, so the count that follows shows the new limit alone.
    few.Clear();
    few.Emit(100);
    EXPECT_EQ(few.ParticleCount(), 2u) << "a lower limit applies at once";
}

TEST(ParticlesTest, SameSeedSameParticlesAndTheGameSequenceUntouched) {
    const auto positions = [](std::uint32_t seed) {
        HeadlessRender run(seed);
        ParticleSystem& ps = MakeSystem(run);
        ps.variation = 0.5f;
        ps.shape = ParticleShape::Sphere;
        ps.radius = 1;
        run.Step(30);
        std::vector<float> out;
        for (size_t i = 0; i < ps.ParticleCount(); ++i) {
            out.push_back(ps.ParticleAt(i).position.x);
            out.push_back(ps.ParticleAt(i).lifetime);
        }
        // The game's next random number goes in last. If particles had drawn from the game's
        // sequence, it would no longer match the first value of a fresh generator with the same
        // seed.
        out.push_back(run.GetEngine().GetRandom().Value());
        return out;
    };
    const auto a = positions(5), b = positions(5), c = positions(6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    Random untouched(5);
    EXPECT_EQ(a.back(), untouched.Value()) << "particles draw from their own random numbers";
}

TEST(ParticlesTest, StoppedGameTimeHoldsEverythingStill) {
    HeadlessRender run;
    ParticleSystem& ps = MakeSystem(run);
    run.Step(25);
    run.GetEngine().GetTime().SetTimeScale(0);
    // One frame passes with time stopped before the values are read, so the comparison covers
    // stopped frames alone.
    run.Step();
    const Vec3 p = ps.ParticleAt(0).position;
    const long long emitted = ps.EmittedTotal();
    run.Step(20);
    EXPECT_EQ(ps.EmittedTotal(), emitted);
    EXPECT_EQ(ps.ParticleAt(0).position, p);
}

} // namespace
} // namespace rk::test
