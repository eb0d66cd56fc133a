/*
 * Measures what the force components do to real bodies: wind zones, jumping pads, a spawner, a
 * sinking volume and a random push. Most tests switch gravity off, place a body in or out of a
 * trigger, step a few frames and compare its velocity with a value worked out by hand, so that a
 * missing or doubled push shows at once. Zones and pads learn of bodies through a
 * ColliderController wired in scene data, so a body must enter before it can be pushed, and the
 * frame counts allow for that delay. A step is 0.02 s unless a length is given.
 */
#include "level_objects/FakeGravityDealer.h"
#include "level_objects/JumpingPlatform.h"
#include "level_objects/LevelObjectScene.h"
#include "level_objects/ObjectSpawner.h"
#include "level_objects/RandomForceAdder.h"
#include "level_objects/WindZone.h"
#include "level_objects/WindZoneParticles.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

// A wind zone on a big trigger, relayed by a ColliderController as level data wires it, with
// its centre marker at the origin; bodies float without gravity.
std::string WindScene(float distancePow, bool withCenter, bool wireExit = true) {
    // The box reaches 20 units from the origin on each axis, so a body at y = 15 is inside and one
    // at y = 30 is outside.
    std::string zone = R"({ "name": "Zone", "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [40, 40, 40] },
        { "type": "ColliderController", "_OnVolumeEnter": [ { "target": "/Zone:WindZone", "call": "OnPlayerEnter" } ])";
    // Leaving this out gives a zone that is told of arrivals but never of departures.
    if (wireExit) zone += R"(, "_OnVolumeExit": [ { "target": "/Zone:WindZone", "call": "OnPlayerExit" } ])";
    zone += R"( },
        { "type": "WindZone", "forceVector": [1, 0, 0], "distancePow": )" +
        std::to_string(distancePow) + (withCenter ? R"(, "forceCenter": "/Center")" : "") + R"( } ] })";
    // The marker object exists in either case; without a centre it is the zone's reference to it
    // that is missing.
    return "[ { \"name\": \"Center\", \"position\": [0, 0, 0] }, " + zone + " ]";
}

SceneObject& FloatingBody(LevelObjectScene& s, const char* name, Vec3 at, float mass) {
    SceneObject& o = s.Sphere(name, at, 0.2f, mass);
    o.GetComponent<Body>()->SetUseGravity(false);
    return o;
}

// Velocity change of one frame of 0.02 s: force V m Δt 72 / d^p for one 0.02 s step.
float ExpectedKick(float d, float pow) { return 1.0f * 0.02f * 72.0f * 0.02f / std::pow(d, pow); }

TEST(WindZone, PushFallsOffWithDistanceToThePowerAndIgnoresMass) {
    struct Case {
        float distance, pow, mass;
    };
    // Pairs of rows differ in one value: {2, 1, 1} and {2, 1, 5} must give the same kick in spite
    // of the mass, while pow 0 makes the distance irrelevant.
    const Case cases[] = {{1, 1, 1}, {2, 1, 1}, {4, 1, 1}, {2, 1, 5}, {2, 0, 1}, {4, 0, 3}, {2, 2, 1}, {4, 2, 1}, {3, 0.5f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "d=" << c.distance << " pow=" << c.pow << " mass=" << c.mass);
        LevelObjectScene s;
        s.Load(WindScene(c.pow, true));
        Body& body = *FloatingBody(s, "B", {0, c.distance, 0}, c.mass).GetComponent<Body>();
        s.Step(2); // enters during the first step; the first frame's push acts in the second step
        // At distance 1 the kick is 0.02 * 72 * 0.02 = 0.0288. At distance 2 it is 0.0144 with pow
        // 1 and 0.0072 with pow 2.
        EXPECT_NEAR(body.Velocity().x, ExpectedKick(c.distance, c.pow), 1e-4f);
        // The body sits off-centre along y but is pushed along x alone: the centre sets the
        // strength, and forceVector sets the direction.
        EXPECT_NEAR(body.Velocity().y, 0, 1e-6f);
    }
    // Twice as far: half the push with pow 1, a quarter with pow 2.
    EXPECT_NEAR(ExpectedKick(4, 1) / ExpectedKick(2, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(ExpectedKick(4, 2) / ExpectedKick(2, 2), 0.25f, 1e-6f);
}

TEST(WindZone, WithoutCentreEveryBodyGetsTheFullPush) {
    LevelObjectScene s;
    s.Load(WindScene(1, false));
    // The two bodies differ in distance and mass, and pow is 1, so any falloff or influence of
    // mass would separate their speeds.
    Body& near = *FloatingBody(s, "Near", {0, 0.5f, 0}, 1).GetComponent<Body>();
    Body& far = *FloatingBody(s, "Far", {0, 15, 0}, 4).GetComponent<Body>();
    s.Step(2);
    EXPECT_NEAR(near.Velocity().x, ExpectedKick(1, 0), 1e-4f);
    EXPECT_NEAR(far.Velocity().x, ExpectedKick(1, 0), 1e-4f);
}

TEST(WindZone, BodyOnTheCentreGetsAFinitePushAsAtTheLeastDistance) {
    // At distance 0 the positive powers would divide by zero, and -1 would give no push at all.
    // Taking the distance as kMinDistance covers both.
    for (float pow : {1.0f, 2.0f, -1.0f}) {
        SCOPED_TRACE(pow);
        LevelObjectScene s;
        s.Load(WindScene(pow, true));
        Body& body = *FloatingBody(s, "B", {0, 0, 0}, 1).GetComponent<Body>();
        s.Step(2);
        const float vx = body.Velocity().x;
        EXPECT_TRUE(std::isfinite(vx));
        // The tolerance is relative because the expected kicks differ widely between these powers.
        EXPECT_NEAR(vx, ExpectedKick(WindZone::kMinDistance, pow), 1e-3f * std::abs(ExpectedKick(WindZone::kMinDistance, pow)));
    }
}

TEST(WindZone, SwitchedOffKeepsBlowingWhatIsInsideButTakesNothingNew) {
    LevelObjectScene s;
    // Pow 0 gives the same push at any distance, so the drift of the bodies does not disturb the
    // sums below.
    s.Load(WindScene(0, true));
    WindZone& zone = *s.Object("/Zone").GetComponent<WindZone>();
    std::vector<bool> told;
    Subscription listen = zone.OnForceEnabledChange.Subscribe([&told](bool v) { told.push_back(v); });

    Body& inside = *FloatingBody(s, "Inside", {0, 3, 0}, 1).GetComponent<Body>();
    s.Step(2);
    zone.SetForceEnabled(false);
    EXPECT_FALSE(zone.ForceEnabled());
    Body& late = *FloatingBody(s, "Late", {0, -3, 0}, 1).GetComponent<Body>();
    // Read after the switch-off, so the difference holds only pushes given while the zone was off.
    const float before = inside.Velocity().x;
    s.Step(10);
    // Ten frames of 0.0288 add up to 0.288.
    EXPECT_NEAR(inside.Velocity().x - before, 10 * ExpectedKick(1, 0), 1e-3f) << "still blown after the switch-off";
    EXPECT_EQ(late.Velocity().x, 0) << "entered after the switch-off";

    // Re-enabling does not take in the body already inside: it must leave and enter again.
    zone.SetForceEnabled(true);
    s.Step(5);
    EXPECT_EQ(late.Velocity().x, 0);
    late.SetPosition({0, 30, 0});
    s.Step(20); // the leave notice of a body moved out by code comes some steps later
    // The body left over is `inside`, which never left the volume.
    ASSERT_EQ(zone.RigidbodiesEntered().size(), 1u) << "left the zone";
    late.SetPosition({0, -3, 0});
    late.SetVelocity({0, 0, 0});
    s.Step(3);
    EXPECT_EQ(zone.RigidbodiesEntered().size(), 2u);
    EXPECT_GT(late.Velocity().x, 0);
    // One notice per change and none on subscribing; the zone starts enabled.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST(WindZone, DestroyedBodyInsideIsDroppedAndNeverTouched) {
    LevelObjectScene s;
    s.Load(WindScene(1, true, /*wireExit=*/false)); // no leave notice reaches the zone
    WindZone& zone = *s.Object("/Zone").GetComponent<WindZone>();
    SceneObject& doomed = FloatingBody(s, "Doomed", {0, 2, 0}, 1);
    Body& survivor = *FloatingBody(s, "Survivor", {0, 4, 0}, 1).GetComponent<Body>();
    s.Step(2);
    ASSERT_EQ(zone.RigidbodiesEntered().size(), 2u);
    // With the exit relay left out, the zone has to find out for itself that this body is gone
    // before it pushes again.
    Destroy(doomed);
    s.Step(3);
    EXPECT_EQ(zone.RigidbodiesEntered().size(), 1u);
    // Dropping the dead entry must not end the pushes for the body that remains in the list.
    EXPECT_GT(survivor.Velocity().x, 0);
}

TEST(WindZoneParticles, EmissionFollowsTheWind) {
    for (bool checkAtStart : {false, true}) {
        SCOPED_TRACE(checkAtStart);
        LevelObjectScene s;
        // "chekInStart" is the key as the data spells it and must match. The authored rate of 7
        // differs from both 0 and 40, so it shows whether anything has touched the emission.
        s.Load(std::string(R"([ { "name": "Zone", "components": [
            { "type": "WindZone", "forceVector": [0, 1, 0], "forceEnabled": false },
            { "type": "ParticleSystem", "emission": { "rateOverTime": 7 } },
            { "type": "WindZoneParticles", "currentParticleSystem": "/Zone:ParticleSystem", "particlesCount": 40, "chekInStart": )") +
               (checkAtStart ? "true" : "false") + " } ] } ]");
        auto& zone = *s.Object("/Zone").GetComponent<WindZone>();
        auto& particles = *s.Object("/Zone").GetComponent<ParticleSystem>();
        s.Step();
        // With the check, the disabled zone sets the rate to 0 at the start; without it, the
        // authored rate stands until the wind first changes.
        EXPECT_EQ(particles.emission.rateOverTime, checkAtStart ? 0.0f : 7.0f);
        zone.SetForceEnabled(true);
        // No step lies between the call and the check, so the rate must change within
        // SetForceEnabled itself.
        EXPECT_EQ(particles.emission.rateOverTime, 40);
        // 25 steps are 0.5 s, which at 40 per second makes about 20 particles; the check asks for
        // just over half of that.
        s.Step(25);
        const size_t alive = particles.ParticleCount();
        EXPECT_GT(alive, 10u);
        zone.SetForceEnabled(false);
        EXPECT_EQ(particles.emission.rateOverTime, 0);
        s.Step(1);
        EXPECT_GT(particles.ParticleCount(), 0u) << "particles already out live on";
    }
}

// A pad trigger at the origin relayed to the JumpingPlatform; bodies are moved in and out.
struct PadScene {
    // The trigger reaches 1 unit from the origin, so y = 0 is on the pad and y = 10 is well off
    // it.
    LevelObjectScene s;
    JumpingPlatform* pad = nullptr;
    explicit PadScene(bool withCenter, float delay = 1) {
        s.Load(std::string(R"([ { "name": "Marker" }, { "name": "Pad", "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
            { "type": "ColliderController", "_OnVolumeEnter": [ { "target": "/Pad:JumpingPlatform", "call": "OnPlayerEnter" } ],
              "_OnVolumeExit": [ { "target": "/Pad:JumpingPlatform", "call": "OnPlayerExit" } ] },
            { "type": "JumpingPlatform", "forceVector": [0, 50, 0], "forceEnabled": true, "forceEnabledDelay": )") +
               std::to_string(delay) + (withCenter ? R"(, "forceCenter": "/Marker")" : "") + " } ] } ]");
        pad = s.Object("/Pad").GetComponent<JumpingPlatform>();
    }
    // Moves the object and clears its speed, so that the next velocity reading holds only what the
    // pad added. The object must have a Body.
    static void Hold(SceneObject& o, Vec3 at) {
        o.SetPosition(at);
        o.GetComponent<Body>()->SetVelocity({0, 0, 0});
    }
};

TEST(JumpingPlatform, PushesTheBallOnceThenReArmsADelayAfterTheFirstExit) {
    PadScene p(true);
    SceneObject& ball = p.s.PlayerBall({0, 10, 0});
    Body& body = *ball.GetComponent<Body>();
    body.SetUseGravity(false);
    p.s.Step();
    PadScene::Hold(ball, {0, 0, 0});
    p.s.Step(2);
    // 50 * 0.02 / 1 = 1.0. A force still acting in a later step would give 2.0 or more.
    EXPECT_NEAR(body.Velocity().y, 50 * 0.02f, 1e-4f) << "one step of the continuous force 50 on 1 kg";
    EXPECT_FALSE(p.pad->forceEnabled);

    PadScene::Hold(ball, {0, 0, 0});
    p.s.Step(5);
    EXPECT_EQ(body.Velocity().y, 0) << "a disarmed pad does not push again";

    // The delay of 1 s starts at this exit, not at the push.
    PadScene::Hold(ball, {0, 10, 0}); // first exit
    p.s.Step();
    const double firstExit = p.s.Now();
    p.s.Advance(0.4f);
    PadScene::Hold(ball, {0, 0, 0}); // back in while disarmed: nothing
    p.s.Step(2);
    EXPECT_EQ(body.Velocity().y, 0);
    // This exit comes about 0.45 s after the first. If it restarted the wait, the pad would arm at
    // about 1.45 s, far outside the tolerance of 0.05 s checked below.
    PadScene::Hold(ball, {0, 10, 0}); // second exit
    while (!p.pad->forceEnabled && p.s.Now() < firstExit + 3) p.s.Step();
    EXPECT_NEAR(p.s.Now() - firstExit, 1.0, 0.05) << "re-armed a delay after the first exit, not the second";
    // Runs past the time at which a wait begun at the second exit would have ended.
    p.s.Advance(1.0f);
    EXPECT_TRUE(p.pad->forceEnabled) << "the later wait was cancelled and changes nothing";

    PadScene::Hold(ball, {0, 0, 0});
    p.s.Step(2);
    EXPECT_NEAR(body.Velocity().y, 1.0f, 1e-4f) << "armed again: pushes";
}

TEST(JumpingPlatform, ReArmsAfterItsAuthoredDelay) {
    // Neither value is the 1 s used elsewhere, so a delay fixed in code would fail.
    for (float delay : {0.3f, 2.5f}) {
        SCOPED_TRACE(delay);
        PadScene p(true, delay);
        SceneObject& ball = p.s.PlayerBall({0, 10, 0});
        ball.GetComponent<Body>()->SetUseGravity(false);
        p.s.Step();
        PadScene::Hold(ball, {0, 0, 0});
        p.s.Step(2);
        ASSERT_FALSE(p.pad->forceEnabled);
        PadScene::Hold(ball, {0, 10, 0});
        p.s.Step();
        const double exit = p.s.Now();
        // For 0.3 s this stops at 0.2 s, and for 2.5 s at 2.4 s, so an early re-arm is caught as
        // well as a late one.
        p.s.Advance(delay - 0.1f);
        EXPECT_FALSE(p.pad->forceEnabled) << "still disarmed shortly before the delay";
        while (!p.pad->forceEnabled && p.s.Now() < exit + delay + 2) p.s.Step();
        EXPECT_NEAR(p.s.Now() - exit, delay, 0.05);
    }
}

TEST(JumpingPlatform, IgnoresOtherBodiesAndWithoutCentreOnlyDisarms) {
    {
        PadScene p(true);
        // The rock appears inside the pad, so it does enter; it is refused for what it is.
        SceneObject& rock = p.s.Sphere("Rock", {0, 0, 0});
        rock.GetComponent<Body>()->SetUseGravity(false);
        p.s.Step(3);
        EXPECT_EQ(rock.GetComponent<Body>()->Velocity().y, 0);
        EXPECT_TRUE(p.pad->forceEnabled) << "a non-ball body leaves the pad armed";
    }
    {
        // Without a centre the ball gets no push, but the pad still goes through the whole cycle:
        // disarmed on entry and armed again after the delay.
        PadScene p(false);
        SceneObject& ball = p.s.PlayerBall({0, 0, 0});
        ball.GetComponent<Body>()->SetUseGravity(false);
        p.s.Step(3);
        EXPECT_EQ(ball.GetComponent<Body>()->Velocity().y, 0);
        EXPECT_FALSE(p.pad->forceEnabled);
        PadScene::Hold(ball, {0, 10, 0});
        p.s.Advance(1.1f);
        EXPECT_TRUE(p.pad->forceEnabled);
    }
}

TEST(ObjectSpawner, CopiesEveryReloadWithThePushAndKeepsItsTimeWhileOff) {
    LevelObjectScene s;
    // The limit is raised so that frames of 0.5 s count in full and are not cut short.
    s.GetEngine().GetTime().SetMaxDeltaTime(1.0f);
    s.Load(R"([ { "name": "Point", "position": [0, 20, 0] },
        { "name": "Spawner", "components": [ { "type": "ObjectSpawner", "template": "template:Crate", "spawnPoint": "/Point",
            "force": [100, 0, 0], "reload": 3, "enableToSpawn": true } ] } ])");
    std::vector<int> copiesAfterFrame;
    for (int frame = 1; frame <= 12; ++frame) {
        s.Step(1, 0.5f);
        copiesAfterFrame.push_back(s.CountRoots("Crate"));
    }
    // Six frames of 0.5 s gather the 3 s of reload, so the copies appear on frames 6 and 12;
    // nothing is spawned at the start.
    EXPECT_EQ(copiesAfterFrame, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2})) << "every sixth frame of 0.5 s";

    auto& spawner = *s.Object("/Spawner").GetComponent<ObjectSpawner>();
    // The timer began again from 0 at the second copy, so these two frames bring it to 1.0, where
    // it must stay through the 10 s spent switched off.
    s.Step(2, 0.5f);
    spawner.EnableToSpawn(false);
    s.Step(20, 0.5f);
    EXPECT_EQ(s.CountRoots("Crate"), 2);
    EXPECT_FLOAT_EQ(spawner.timer, 1.0f);
    spawner.EnableToSpawn(true);
    // 1.0 + 4 * 0.5 = 3.0, so the third copy is due on the last of these frames. A timer cleared
    // by the switch would have reached just 2.0.
    s.Step(4, 0.5f);
    EXPECT_EQ(s.CountRoots("Crate"), 3) << "resumed from the gathered time";
    // One more step lets the push act on the new copy's body before its speed is read.
    s.Step(1, 0.02f);

    // The copy stands at the spawn point and was pushed once along +x.
    SceneObject* crate = nullptr;
    // The loop does not stop at the first match, so the last crate among the roots is the one
    // examined.
    for (size_t i = 0; i < s.GetScene().RootCount(); ++i)
        if (s.GetScene().Root(i).Name() == "Crate") crate = &s.GetScene().Root(i);
    ASSERT_NE(crate, nullptr);
    EXPECT_GT(crate->GetComponent<Body>()->Velocity().x, 0);
}

TEST(FakeGravityDealer, SinksAtConstantSpeedUntilSomethingSolidIsInside) {
    LevelObjectScene s;
    s.Floor(0, {10, 1, 10});
    SceneObject& crate = s.Crate("Crate", {0, 0.5f, 0});
    // A floating sensor (a body whose only collider is a trigger) in the sinker's path.
    SceneObject& sensor = s.Create("Sensor");
    sensor.SetPosition({0, 2.2f, 0});
    sensor.AddComponent<Body>().SetUseGravity(false);
    sensor.AddComponent<BoxCollider>().SetTrigger(true);
    s.Load(R"([ { "name": "Sinker", "position": [0, 3, 0], "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1] },
        { "type": "FakeGravityDealer", "gravity": 1 } ] } ])");
    SceneObject& sinker = s.Object("/Sinker");
    s.Step(50);
    // One second at constant speed leads from 3 to 2; accelerated fall would give a different
    // height.
    EXPECT_NEAR(sinker.Position().y, 2.0f, 0.05f) << "1 unit per second, through a trigger volume";
    // Left alone, it would sink to y = -1 in this time. It stops with its centre near 1.5, where
    // the underside of its unit box meets the crate at y = 1.
    s.Advance(3);
    EXPECT_NEAR(sinker.Position().y, 1.0f + 0.5f, 0.1f) << "rests once the crate is inside its volume";
    // The crate alone is counted; the sensor, a trigger, is not, although it lay in the path.
    EXPECT_EQ(sinker.GetComponent<FakeGravityDealer>()->enteredCount, 1);
    Destroy(crate);
    // Half a second at 1 unit per second takes it from about 1.5 to about 1.0, below the limit of
    // 1.2.
    s.Advance(0.5f);
    EXPECT_LT(sinker.Position().y, 1.2f) << "sinks again once it has left";
}

TEST(RandomForceAdder, PushesOnceWithTheEngineRandomComponents) {
    LevelObjectScene s(77);
    // A second generator with the engine's seed repeats its draws. This holds only while nothing
    // else in the scene draws before the component does.
    Random expected(77);
    // Braces guarantee that the draws run from left to right, so x, y and z take the first, second
    // and third value.
    const Vec3 push{expected.Range(-50.0f, 50.0f), expected.Range(-50.0f, 50.0f), expected.Range(-50.0f, 50.0f)};
    SceneObject& o = s.Create("Thrown");
    // Held inactive until the force is set; otherwise the component could start with its default
    // value.
    o.SetActive(false);
    o.AddComponent<Body>().SetUseGravity(false);
    o.AddComponent<SphereCollider>();
    o.AddComponent<RandomForceAdder>().force = 50;
    o.SetActive(true);
    s.Step(3);
    const Vec3 v = o.GetComponent<Body>()->Velocity();
    // Three steps have run, yet the speed matches a single step of 0.02 s on 1 kg, so the push is
    // not repeated.
    EXPECT_NEAR(v.x, push.x * 0.02f, 1e-4f);
    EXPECT_NEAR(v.y, push.y * 0.02f, 1e-4f);
    EXPECT_NEAR(v.z, push.z * 0.02f, 1e-4f);
}

} // namespace
} // namespace rk::test
