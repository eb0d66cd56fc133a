// Frame cost of a level-sized scene of level objects on the real engine, headless: 30 robots
// (half of them explosive), 10 wind zones blowing on crates, 10 moving and 10 rotating
// platforms, 2 spawners dropping crates into a dead zone, the ball riding a moving platform.
// Reported as simulated seconds per wall second at 60 frames per second (one or two physics
// steps per frame), after a warm-up of 4 s so the scene is in its steady state (spawned crates
// fall beside the floor into the dead zone and are removed).

#include "level_objects/LevelObjectScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace rk;
using namespace rk::test;

// Formats with six significant digits at most and no trailing zeros, so 0.375f gives "0.375" and
// -45.0f gives "-45", both valid JSON numbers.
std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}
std::string At(float x, float y, float z) { return "[" + Num(x) + ", " + Num(y) + ", " + Num(z) + "]"; }

// Builds the scene as one JSON array, piece by piece. Objects refer to each other by root path
// ("/S0", "/Wind3:WindZone"), so the index in each name keeps every reference pointing at its own
// partner; renaming an object means changing its references too.
std::string LevelJson() {
    std::string o = "[";
    // The separator depends on length: `o` starts as "[" (size 1), so the first object gets no
    // comma and each later one does.
    auto add = [&o](const std::string& object) { o += (o.size() > 1 ? ",\n" : "") + object; };
    add(R"({ "name": "Pit", "position": [0, -20, 0], "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [400, 4, 400] }, { "type": "DeadZone" } ] })");
    for (int i = 0; i < 30; ++i) {
        const float x = -45.0f + 3.0f * static_cast<float>(i);
        // The row runs from x = -45 to 42 (3 * 29 - 45). A height of 0.375 is half the 0.75 box,
        // which puts its underside at y = 0. Odd indices are the explosive ones, 15 of 30.
        add(R"({ "name": "Robot)" + std::to_string(i) + R"(", "position": )" + At(x, 0.375f, 20) + R"(, "components": [
            { "type": "Body", "mass": 2 }, { "type": "BoxCollider", "size": [0.75, 0.75, 0.75] },
            { "type": "MeshRenderer", "mesh": "mesh:Cube", "material": "material:Robot" },
            { "type": "BotController", "settings": "asset:)" +
            std::string(i % 2 ? "RobotExplosive" : "RobotHalf") + R"(", "isExplosive": )" + (i % 2 ? "true" : "false") + R"( },
            { "type": "BotParticleContoller", "hitParticles": ["template:Spark"] } ] })");
    }
    for (int i = 0; i < 10; ++i) {
        const float x = -45.0f + 10.0f * static_cast<float>(i);
        const std::string name = "Wind" + std::to_string(i);
        add(R"({ "name": ")" + name + R"(C", "position": )" + At(x, 0, -20) + " }");
        // The trigger is 4 high and centred at y = 2, so it spans y 0 to 4; at 6 wide and 10
        // apart, neighbouring zones leave a gap of 4. The enter and exit events call the WindZone
        // on this same object.
        add(R"({ "name": ")" + name + R"(", "position": )" + At(x, 2, -20) + R"(, "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [6, 4, 6] },
            { "type": "ColliderController", "_OnVolumeEnter": [ { "target": "/)" +
            name + R"(:WindZone", "call": "OnPlayerEnter" } ],
              "_OnVolumeExit": [ { "target": "/)" +
            name + R"(:WindZone", "call": "OnPlayerExit" } ] },
            { "type": "WindZone", "forceVector": [0, 0.3, 0.1], "forceCenter": "/)" +
            name + R"(C" },
            { "type": "ParticleSystem", "emission": { "rateOverTime": 20 } },
            { "type": "WindZoneParticles", "currentParticleSystem": "/)" +
            name + R"(:ParticleSystem", "particlesCount": 20 } ] })");
        // At y = 1 the crate starts inside the zone's volume.
        add(R"({ "template": "Crate", "name": "Blown)" + std::to_string(i) + R"(", "position": )" + At(x, 1, -20) + " }");
    }
    for (int i = 0; i < 10; ++i) {
        const float z = -40.0f + 8.0f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        // Two objects go through one call, so the comma between them is written here.
        add(R"({ "name": "S)" + n + R"(", "position": )" + At(60, 0, z) + R"( }, { "name": "E)" + n + R"(", "position": )" + At(70, 0, z) +
            " }");
        // The carrier trigger is 1 high and centred 0.75 up, so it starts at 0.25, exactly the top
        // face of the 0.5 thick platform.
        add(R"({ "name": "Mover)" + n + R"(", "components": [ { "type": "BoxCollider", "size": [3, 0.5, 3] },
            { "type": "MovingPlatform", "startPoint": "/S)" +
            n + R"(", "endPoint": "/E)" + n + R"(", "duration": 3 } ],
            "children": [ { "name": "Carrier", "position": [0, 0.75, 0], "components": [
              { "type": "BoxCollider", "isTrigger": true, "size": [3, 1, 3] }, { "type": "TransformSynchronizer" } ] } ] })");
        add(R"({ "name": "Spinner)" + n + R"(", "position": )" + At(-60, 0, z) +
            R"(, "components": [ { "type": "BoxCollider", "size": [4, 0.5, 4] },
            { "type": "RotatingPlatform", "rotateVector": [0, 30, 0] } ] })");
    }
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        // x is -80 for the first spawner and 80 for the second.
        add(R"({ "name": "SpawnPoint)" + n + R"(", "position": )" + At(-80.0f + 160.0f * static_cast<float>(i), 8, 0) + " }");
        add(R"({ "name": "Spawner)" + n +
            R"(", "components": [ { "type": "ObjectSpawner", "template": "template:Crate", "spawnPoint": "/SpawnPoint)" + n +
            R"(", "force": [0, 0, 50], "reload": 0.5, "enableToSpawn": true } ] })");
    }
    return o + "]";
}

void BM_LevelSceneFrames(benchmark::State& state) {
    LevelObjectScene s;
    s.Floor(0, {120, 1, 60}, {0, 0, 0});
    s.Load(LevelJson());
    // This is above S0 at (60, 0, -40), the start point of Mover0, and 0.5 over the platform's top
    // face there.
    s.PlayerBall({60, 0.75f, -40});
    constexpr float kDt = 1.0f / 60;
    s.Advance(4.0f, kDt);
    // Both sums run over all iterations, and the scene carries on from one iteration to the next
    // instead of being rebuilt. An iteration adds 60 frames of 1/60 s, one simulated second, so
    // one that takes 2 ms of wall time corresponds to a ratio of 500.
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.Step(60, kDt);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += 60 * kDt;
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    // A snapshot taken after the last iteration, so it includes the spawned crates present at that
    // moment.
    state.counters["objects"] = static_cast<double>(s.GetScene().ObjectCount());
}
BENCHMARK(BM_LevelSceneFrames)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
