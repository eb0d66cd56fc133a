// Cost of one 0.02 s physics step for a level-like world: the ball on a floor, 16 trigger
// volumes, 2 platforms moved by code every step, and a number of loose boxes resting on the
// floor (awake, or allowed to fall asleep). Each step includes what the engine does around
// Bullet: placing moved objects, writing poses back and the notice pair diff. Then the cost of
// one ground ray and one sphere overlap in the same world.

#include "platform/core/BareServices.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace rk;

/// A scene with a physics world and the level-like objects.
class LevelWorld {
public:
    LevelWorld(int boxes, bool sleeping) : scene_("bench", -1, services_) {
        LayerList layers;
        layers.names = {"Default", "Ground", "Player", "Triggers"};
        scene_.AddSystem(std::make_unique<PhysicsWorld>(scene_, layers));
        world_ = PhysicsWorld::Of(scene_);

        SceneObject& floor = scene_.CreateObject("Floor");
        floor.SetLayer(1);
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});

        SceneObject& ball = scene_.CreateObject("Ball");
        ball.SetLayer(2);
        ball.SetPosition({0, 0.5f, 0});
        Body& body = ball.AddComponent<Body>();
        body.SetSleepingAllowed(false);
        body.SetDetection(CollisionDetection::Continuous);
        body.SetInterpolate(true);
        ball.AddComponent<SphereCollider>();
        ball_ = &body;

        for (int i = 0; i < 16; ++i) {
            SceneObject& zone = scene_.CreateObject("Zone");
            zone.SetLayer(3);
            zone.SetPosition({-40.0f + 5.0f * static_cast<float>(i), 1, 20});
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetSize({2, 2, 2});
            box.SetTrigger(true);
        }
        for (int i = 0; i < 2; ++i) {
            SceneObject& platform = scene_.CreateObject("Platform");
            platform.SetPosition({-10.0f + 20.0f * static_cast<float>(i), 0.25f, -20});
            platform.AddComponent<BoxCollider>().SetSize({4, 0.5f, 4});
            platforms_.push_back(&platform);
        }
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(boxes))));
        for (int i = 0; i < boxes; ++i) {
            SceneObject& crate = scene_.CreateObject("Box");
            crate.SetPosition({-30.0f + 1.5f * static_cast<float>(i % side), 0.5f, -10.0f + 1.5f * static_cast<float>(i / side)});
            crate.AddComponent<Body>().SetSleepingAllowed(sleeping);
            crate.AddComponent<BoxCollider>();
        }
        // Settle: boxes that may sleep fall asleep.
        for (int i = 0; i < 200; ++i) Step();
    }

    void Step() {
        const float t = static_cast<float>(steps_++) * Time::kFixedDeltaTime;
        platforms_[0]->SetPosition({-10 + 3 * std::sin(t), 0.25f, -20});
        platforms_[1]->SetPosition({10, 0.25f + std::sin(t), -20});
        ball_->AddTorque({0, 0, -std::sin(0.5f * t)}); // rolls to and fro, stays on the floor
        world_->PhysicsStep(Time::kFixedDeltaTime);
    }

    PhysicsWorld& World() { return *world_; }
    Body& Ball() { return *ball_; }

private:
    BareServices services_{1};
    Scene scene_;
    PhysicsWorld* world_ = nullptr;
    Body* ball_ = nullptr;
    std::vector<SceneObject*> platforms_;
    int steps_ = 0;
};

void BM_Step(benchmark::State& state) {
    LevelWorld level(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) level.Step();
    state.counters["bodies"] = static_cast<double>(level.World().BodyCount());
    state.counters["touching_pairs"] = static_cast<double>(level.World().TouchingPairCount());
}
BENCHMARK(BM_Step)
    ->ArgNames({"boxes", "sleeping"})
    ->Args({0, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_GroundRay(benchmark::State& state) {
    LevelWorld level(100, true);
    const LayerMask ground = LayerMask::Of(1);
    for (auto _ : state) benchmark::DoNotOptimize(level.World().Raycast(level.Ball().Position(), {0, -1, 0}, 1, ground));
}
BENCHMARK(BM_GroundRay)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    LevelWorld level(100, true);
    std::vector<Collider*> found;
    found.reserve(64);
    const float radius = static_cast<float>(state.range(0));
    for (auto _ : state) {
        found.clear();
        benchmark::DoNotOptimize(level.World().OverlapSphere({-25, 0.5f, -5}, radius, found));
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_OverlapSphere)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
