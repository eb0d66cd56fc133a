// Cost of one 0.02 s physics step for a level-like world: the ball on a floor, 16 trigger
// volumes, 2 platforms moved by code every step, and a number of loose boxes resting on the
// floor (awake, or allowed to fall asleep). Each step includes what the engine does around
// Bullet: placing moved objects, writing poses back and the notice pair diff. Then the cost of
// one ground ray and one sphere overlap in the same world.
//
// BM_StepAgainstBareBullet steps each world beside its bare-Bullet twin (the same shapes,
// masses, sleeping and platform motion, made with Bullet alone, no engine around it), the two
// interleaved step by step so a busy machine slows both alike; its counters are the two step
// times and their ratio (goal: at most 1.15 in every world).

#include "platform/core/BareServices.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>

#include <algorithm>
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
        ball.SetPosition({0, 0.5f, -30});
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
            Body& box = crate.AddComponent<Body>();
            box.SetSleepingAllowed(sleeping);
            crate.AddComponent<BoxCollider>();
            boxes_.push_back(&box);
        }
        // Settle: boxes that may sleep fall asleep.
        for (int i = 0; i < 200; ++i) Step();
    }

    void Step() {
        const float t = static_cast<float>(steps_++) * Time::kFixedDeltaTime;
        platforms_[0]->SetPosition({-10 + 3 * std::sin(t), 0.25f, -20});
        platforms_[1]->SetPosition({10, 0.25f + std::sin(t), -20});
        // Rolls to and fro about where it started (its spin swings around zero), clear of the
        // boxes and platforms, and stays on the floor.
        ball_->AddTorque({0, 0, -std::cos(0.5f * t)});
        world_->PhysicsStep(Time::kFixedDeltaTime);
    }

    PhysicsWorld& World() { return *world_; }
    Body& Ball() { return *ball_; }
    float BallHeight() const { return ball_->Position().y; }
    int SleepingBoxes() const {
        return static_cast<int>(std::count_if(boxes_.begin(), boxes_.end(), [](const Body* b) { return b->IsSleeping(); }));
    }

private:
    BareServices services_{1};
    Scene scene_;
    PhysicsWorld* world_ = nullptr;
    Body* ball_ = nullptr;
    std::vector<SceneObject*> platforms_;
    std::vector<Body*> boxes_;
    int steps_ = 0;
};

/// The bare-Bullet twin of LevelWorld: what a step costs with nothing of ours around it.
class BareWorld {
public:
    BareWorld(int boxes, bool sleeping) : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        world_.setApplySpeculativeContactRestitution(true);
        Add(Shape(new btBoxShape(btVector3(100, 0.5f, 100))), 0, {0, -0.5f, 0});
        ball_ = Add(Shape(new btSphereShape(0.5f)), 1, {0, 0.5f, -30});
        ball_->forceActivationState(DISABLE_DEACTIVATION);
        ball_->setCcdMotionThreshold(0.25f);
        ball_->setCcdSweptSphereRadius(0.45f);
        btCollisionShape* zone = Shape(new btBoxShape(btVector3(1, 1, 1)));
        for (int i = 0; i < 16; ++i) {
            btRigidBody* trigger = Add(zone, 0, {-40.0f + 5.0f * static_cast<float>(i), 1, 20});
            trigger->setCollisionFlags(trigger->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        btCollisionShape* slab = Shape(new btBoxShape(btVector3(2, 0.25f, 2)));
        for (int i = 0; i < 2; ++i) {
            btRigidBody* platform = Add(slab, 0, {-10.0f + 20.0f * static_cast<float>(i), 0.25f, -20});
            platform->setCollisionFlags(platform->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            platform->forceActivationState(DISABLE_DEACTIVATION);
            platforms_.push_back(platform);
        }
        btCollisionShape* crate = Shape(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)));
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(boxes))));
        for (int i = 0; i < boxes; ++i) {
            btRigidBody* box =
                Add(crate, 1, {-30.0f + 1.5f * static_cast<float>(i % side), 0.5f, -10.0f + 1.5f * static_cast<float>(i / side)});
            if (!sleeping) box->forceActivationState(DISABLE_DEACTIVATION);
        }
        for (int i = 0; i < 200; ++i) Step();
    }
    float BallHeight() const { return ball_->getWorldTransform().getOrigin().y(); }
    int SleepingBoxes() const {
        return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](const auto& b) {
            return b->getInvMass() > 0 && b->getActivationState() == ISLAND_SLEEPING;
        }));
    }
    ~BareWorld() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    void Step() {
        const float t = static_cast<float>(steps_++) * Time::kFixedDeltaTime;
        Place(*platforms_[0], {-10 + 3 * std::sin(t), 0.25f, -20});
        Place(*platforms_[1], {10, 0.25f + std::sin(t), -20});
        ball_->applyTorque(btVector3(0, 0, -std::cos(0.5f * t)));
        world_.stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
    }

private:
    btCollisionShape* Shape(btCollisionShape* shape) {
        shapes_.emplace_back(shape);
        return shape;
    }
    btRigidBody* Add(btCollisionShape* shape, float mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        info.m_friction = 0.6f;
        info.m_angularDamping = 0.05f;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_.addRigidBody(bodies_.back().get());
        return bodies_.back().get();
    }
    static void Place(btRigidBody& body, btVector3 at) {
        btTransform t = body.getWorldTransform();
        t.setOrigin(at);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> platforms_;
    btRigidBody* ball_ = nullptr;
    int steps_ = 0;
};

void BM_StepAgainstBareBullet(benchmark::State& state) {
    LevelWorld level(static_cast<int>(state.range(0)), state.range(1) != 0);
    BareWorld bare(static_cast<int>(state.range(0)), state.range(1) != 0);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.Step();
        const auto t1 = Clock::now();
        bare.Step();
        const auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        theirs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    // Medians: a step that the machine interrupted weighs nothing.
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double a = median(ours), b = median(theirs);
    state.counters["ours_us"] = a;
    state.counters["bare_us"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.counters["asleep"] = level.SleepingBoxes();
    state.counters["bare_asleep"] = bare.SleepingBoxes();
    // Both balls still on the floor: the twins did the same work to the end.
    state.counters["ball_y"] = level.BallHeight();
    state.counters["bare_ball_y"] = bare.BallHeight();
}
BENCHMARK(BM_StepAgainstBareBullet)
    ->ArgNames({"boxes", "sleeping"})
    ->Args({0, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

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
