/*
 * Checks ray casts, sphere sweeps and sphere overlaps against small scenes whose distances can be
 * worked out by hand. The tests build colliders through PhysicsScene, run a query through the
 * Physics:: calls, which take the scene, or directly on World(), and compare the collider,
 * distance and return value with what the geometry gives. Several run a table of cases against one
 * shared scene; the trigger test rebuilds its scene for each case because it changes a setting of
 * the world. Expected distances hang on the heights and sizes in the set-up, so changing one means
 * working out the other again.
 */
#include "platform/physics/PhysicsTestScene.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rk::test {
namespace {

TEST(Raycast, ReportsTheNearestColliderOfTheMaskedLayers) {
    PhysicsScene s;
    // The first argument is the height of the top face: with the floor at 0 and the ledge at 2, a
    // ray from y = 5 travels 5 or 3. The ledge lies above the floor's centre, so one ray can meet
    // both and the mask decides which is reported.
    s.Floor(0, {10, 1, 10}, {0, 0, 0}, "Ground");
    SceneObject& ledge = s.Floor(2, {1, 0.2f, 1}, {0, 0, 0}, "Default");
    ledge.SetName("Ledge");
    const LayerMask ground = s.World().MaskOf({"Ground"});
    const LayerMask both = s.World().MaskOf({"Ground", "Default"});
    struct Case {
        const char* name;
        LayerMask mask;
        float length;
        const char* hitObject; ///< nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {"both layers: the ledge first", both, 10, "Ledge", 3},
        {"ground only: through the ledge", ground, 10, "Floor", 5},
        {"too short to reach", both, 2.5f, nullptr, 0},
        {"empty mask", LayerMask{}, 10, nullptr, 0},
        {"other layer only", s.World().MaskOf({"Player"}), 10, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found =
            Physics::Raycast(s.GetScene(), {0, 5, 0}, {0, -1, 0}, c.length, c.mask, QueryTriggerInteraction::UseGlobal, &hit);
        // ASSERT ends the whole test on a wrong result, so the checks below read `hit` only after
        // an expected hit.
        ASSERT_EQ(found, c.hitObject != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->Owner().Name(), c.hitObject);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray goes straight down from y = 5, so the point's height is 5 minus the distance: 2
        // on the ledge, 0 on the floor.
        EXPECT_NEAR(hit.point.y, 5 - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_EQ(hit.body, nullptr);
    }
}

// UseGlobal follows the world's setting, while Ignore and Collide override it. The floor lies
// under the trigger, so the ray hits something in all four cases and the collider it names shows
// which rule applied.
TEST(Raycast, TriggerRuleDecidesWhetherTriggersStopTheRay) {
    struct Case {
        const char* name;
        bool global;
        QueryTriggerInteraction rule;
        bool hitsTrigger;
    };
    const Case cases[] = {
        {"global on, use global", true, QueryTriggerInteraction::UseGlobal, true},
        {"global off, use global", false, QueryTriggerInteraction::UseGlobal, false},
        {"global on, ignore", true, QueryTriggerInteraction::Ignore, false},
        {"global off, collide", false, QueryTriggerInteraction::Collide, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.Floor(0);
        s.TriggerBox({0, 2, 0}, {2, 1, 2});
        s.World().SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        ASSERT_TRUE(s.World().Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::All(), c.rule, &hit));
        EXPECT_EQ(hit.collider->IsTrigger(), c.hitsTrigger);
        // The trigger is 1 high around y = 2, so its top is at 2.5 and the ray from y = 5 travels
        // 2.5. With the trigger skipped it goes on to the floor, 5 away.
        EXPECT_NEAR(hit.distance, c.hitsTrigger ? 2.5f : 5.0f, 1e-3f);
    }
}

TEST(Raycast, NamesTheColliderOfABodyWithSeveralAndSkipsABoxItStartsIn) {
    PhysicsScene s;
    SceneObject& robot = s.Create("Robot");
    robot.SetPosition({0, 1, 0});
    Body& body = robot.AddComponent<Body>();
    body.SetUseGravity(false);
    // The centre is relative to the robot: 1 + 1 puts the sphere at y = 2, and the hit expected at
    // 2.5 relies on a default radius of 0.5.
    robot.AddComponent<SphereCollider>().SetCenter({0, 1, 0});
    // The foot is a child with a collider but no Body of its own, so a hit on it has to name the
    // foot as the collider's owner and the robot's body as the body.
    SceneObject& foot = s.Create("Foot", &robot);
    foot.SetLocalPosition({3, 0, 0});
    foot.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(s.World().Raycast({3, 10, 0}, {0, -1, 0}, 20, LayerMask::All(), QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Foot");
    EXPECT_EQ(hit.body, &body);
    ASSERT_TRUE(s.World().Raycast({0, 10, 0}, {0, -1, 0}, 20, LayerMask::All(), QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Robot");
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    // From inside the foot's box, downwards: nothing below it.
    EXPECT_FALSE(s.World().Raycast({3, 1, 0}, {0, -1, 0}, 20, LayerMask::All()));
}

TEST(Raycast, HitsMeshAndCapsuleColliders) {
    PhysicsScene s;
    SceneObject& ground = s.Create("Mesh");
    // Both triangles are wound to face up: for 0, 2, 1 the edges (10, 0, 10) × (10, 0, 0) give a
    // positive y. The ray at x = z = 0 lands on the diagonal the two share, so a gap along that
    // edge would show as a miss.
    ground.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    SceneObject& pillar = s.Create("Pillar");
    pillar.SetPosition({3, 1, 0});
    // Left at its default size; the hit at y = 2 means it reaches 1 above its centre at y = 1.
    pillar.AddComponent<CapsuleCollider>();
    RaycastHit hit;
    ASSERT_TRUE(s.World().Raycast({0, 4, 0}, {0, -1, 0}, 10, LayerMask::All(), QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Mesh");
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    ASSERT_TRUE(s.World().Raycast({3, 4, 0}, {0, -1, 0}, 10, LayerMask::All(), QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Pillar");
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
}

// A pillar drawn with the Cylinder mesh at scale (1, 3, 1): radius 0.5, 6 units tall, standing
// on y = 0. Its collider has the same shape, so a ray past its round side misses where a box of
// the same size would stop it.
TEST(Raycast, CylinderCollidesAsTheCylinderMeshIsDrawn) {
    PhysicsScene s;
    SceneObject& pillar = s.Create("Pillar");
    pillar.SetPosition({0, 3, 0});
    pillar.SetLocalScale({1, 3, 1});
    pillar.AddComponent<CylinderCollider>();
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 direction;
        bool hits;
        float distance;
    };
    // The top is at 3 + 3 = 6, so 10 - 6 = 4; the side is at x = -0.5, so 5 - 0.5 = 4.5. The point
    // (0.42, 0.42) is 0.59 from the axis, outside the radius though within a box's 0.5 on both
    // axes, while (0.3, 0.3) is 0.42 from it and hits.
    for (auto c : {Case{"onto the top", {0, 10, 0}, {0, -1, 0}, true, 4}, Case{"at the side", {-5, 1, 0}, {1, 0, 0}, true, 4.5f},
                   Case{"past the round edge, inside the box's corner", {0.42f, 10, 0.42f}, {0, -1, 0}, false, 0},
                   Case{"just inside the rim", {0.3f, 10, 0.3f}, {0, -1, 0}, true, 4}}) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool hits = s.World().Raycast(c.from, c.direction, 20, LayerMask::All(), QueryTriggerInteraction::UseGlobal, &hit);
        EXPECT_EQ(hits, c.hits);
        if (hits && c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 0.05f);
        }
    }
}

// A sphere of radius 0.5 swept down from (0, 5, 0): it stops where it first touches, half a
// metre above the surface; the ledge is 1 m wide, so a sphere passing 0.8 m beside its centre
// still touches its edge where a ray would miss it.
TEST(SphereCast, StopsWhereTheSphereFirstTouches) {
    PhysicsScene s;
    s.Floor(0, {10, 1, 10}, {0, 0, 0}, "Ground");
    SceneObject& ledge = s.Floor(2, {1, 0.2f, 1}, {0, 0, 0}, "Default");
    ledge.SetName("Ledge");
    SceneObject& ball = s.Ball({0, 3.5f, 0});
    // Without gravity the step below leaves the ball at y = 3.5, on which the first case's
    // distance depends.
    ball.GetComponent<Body>()->SetUseGravity(false);
    s.TriggerBox({0, 4, 0}, {4, 0.2f, 4});
    s.Step();
    const LayerMask all = LayerMask::All();
    // Passed as the body to ignore; otherwise the ball would end the sweep at 0.5, before it gets
    // to the ledge.
    const Body* skipBall = ball.GetComponent<Body>();
    struct Case {
        const char* name;
        float x;
        LayerMask mask;
        const Body* ignore;
        QueryTriggerInteraction triggers;
        const char* hitObject; ///< nullptr: no hit
        float distance;
    };
    // The sphere's lowest point starts at 4.5, so the ball's top at 4 gives 0.5, the trigger's at
    // 4.1 gives 0.4 and the ledge's at 2 gives 2.5. At x = 0.8 the centre is 0.3 outside the
    // ledge's edge, so at contact it is sqrt(0.25 - 0.09) = 0.4 above it: 5 - 2.4 = 2.6.
    const Case cases[] = {
        {"the ball in the way", 0, all, nullptr, QueryTriggerInteraction::Ignore, "Ball", 0.5f},
        {"the trigger counted", 0, all, skipBall, QueryTriggerInteraction::Collide, "Trigger", 0.4f},
        {"past the ball and the trigger: the ledge", 0, all, skipBall, QueryTriggerInteraction::Ignore, "Ledge", 2.5f},
        {"beside the ledge's centre: its edge", 0.8f, all, skipBall, QueryTriggerInteraction::Ignore, "Ledge",
         2.6f}, // 0.4 m above the edge
        {"ground only", 0, s.World().MaskOf({"Ground"}), nullptr, QueryTriggerInteraction::Ignore, "Floor", 4.5f},
        {"empty mask", 0, LayerMask{}, nullptr, QueryTriggerInteraction::Ignore, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = Physics::SphereCast(s.GetScene(), {c.x, 5, 0}, 0.5f, {0, -1, 0}, 10, c.mask, c.triggers, &hit, c.ignore);
        ASSERT_EQ(found, c.hitObject != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->Owner().Name(), c.hitObject);
        EXPECT_NEAR(hit.distance, c.distance, 0.03f);
    }
    // Contact with the ledge comes at 2.5, so a sweep of 2.4 ends just before it. The hit pointer
    // may be null when the caller wants a plain yes or no.
    EXPECT_FALSE(
        Physics::SphereCast(s.GetScene(), {0, 5, 0}, 0.5f, {0, -1, 0}, 2.4f, all, QueryTriggerInteraction::Ignore, nullptr, skipBall))
        << "too short to reach the ledge";
}

TEST(OverlapSphere, ListsEachOverlappingColliderOnce) {
    PhysicsScene s;
    s.Floor(0, {10, 1, 10});
    SceneObject& robot = s.Create("Robot");
    robot.SetPosition({1, 0.5f, 0});
    robot.AddComponent<Body>();
    robot.AddComponent<SphereCollider>();
    robot.AddComponent<BoxCollider>().SetCenter({0, 1, 0});
    s.TriggerBox({-1, 1, 0}, {0.5f, 0.5f, 0.5f});
    SceneObject& far = s.Ball({8, 0.5f, 0});
    far.SetName("Far");
    struct Case {
        const char* name;
        QueryTriggerInteraction rule;
        LayerMask mask;
        size_t expected;
    };
    // The 4 under UseGlobal relies on the world counting triggers by default. The Ground case
    // expects 0 because this floor, unlike those above, is given no layer name.
    const Case cases[] = {
        {"all with triggers: floor, two robot colliders, trigger", QueryTriggerInteraction::UseGlobal, LayerMask::All(), 4},
        {"without triggers", QueryTriggerInteraction::Ignore, LayerMask::All(), 3},
        {"other layers only", QueryTriggerInteraction::UseGlobal, s.World().MaskOf({"Ground"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Collider*> found{nullptr}; // appended after what is there
        EXPECT_EQ(Physics::OverlapSphere(s.GetScene(), {0, 0.8f, 0}, 2.5f, found, c.mask, c.rule), c.expected);
        // The query has to keep the null entry and append behind it, while its return value counts
        // the new entries alone; hence one more here.
        ASSERT_EQ(found.size(), c.expected + 1);
        std::vector<Collider*> unique(found.begin() + 1, found.end());
        std::sort(unique.begin(), unique.end());
        // Sorting puts equal pointers side by side, so std::unique returns the end only if there
        // was no duplicate.
        EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
        for (Collider* collider : unique) EXPECT_NE(collider->Owner().Name(), "Far");
    }
}

TEST(OverlapSphere, SeesNothingJustOutOfReach) {
    PhysicsScene s;
    s.Floor(0, {2, 1, 2});
    std::vector<Collider*> found;
    // The floor's top is at 0: a centre at 1.01 leaves a gap of 0.01 to a sphere of radius 1, and
    // one at 0.99 reaches 0.01 into it.
    EXPECT_EQ(s.World().OverlapSphere({0, 1.01f, 0}, 1.0f, found), 0u);
    EXPECT_EQ(s.World().OverlapSphere({0, 0.99f, 0}, 1.0f, found), 1u);
}

} // namespace
} // namespace rk::test
