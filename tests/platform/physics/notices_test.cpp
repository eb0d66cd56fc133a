/*
 * Checks which notices components get when colliders meet and part: "enter" and "exit" for
 * triggers, "contact" and "end" for solid pairs. Each test builds a scene, puts NoticeRecorders on
 * the objects of interest, steps the world and compares the recorded order or counts, often on
 * both sides of a pair. The cases cover pairs that end by movement, by disabling or by
 * destruction, pairs with sleeping bodies, bodies with several colliders, and layers that ignore
 * each other. Recorders have to be added before the steps whose notices they should hear.
 */
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace rk::test {
namespace {

/// Rolls its Body along +x at a fixed speed every step (no friction needed).
class Conveyor : public Component {
public:
    float speed = 2;
    void OnPhysicsStep() override {
        Body* body = GetComponent<Body>();
        const Vec3 v = body->Velocity();
        // Keeps the vertical velocity, so that gravity and the floor still act on the body, and
        // clears any sideways drift. Setting it every step also makes up for speed lost to
        // friction or impacts. The object needs a Body, as the pointer is used at once.
        body->SetVelocity({speed, v.y, 0});
    }
};

/// Calls a function when its object's trigger is entered.
class OnEnterAction : public Component {
public:
    std::function<void(Collider&)> action;
    void OnTriggerEnter(Collider& other) override {
        // Calling an empty std::function would throw, so an unset action does nothing.
        if (action) action(other);
    }
};

TEST(Notices, TriggerEnterAndLeaveOnceForEachPairOnBothSides) {
    PhysicsScene s;
    s.Floor(0);
    auto& zoneA = s.TriggerBox({3, 0.5f, 0}, {1, 1, 4}).AddComponent<NoticeRecorder>();
    zoneA.Owner().SetName("ZoneA");
    auto& zoneB = s.TriggerBox({6, 0.5f, 0}, {1, 1, 4}).AddComponent<NoticeRecorder>();
    zoneB.Owner().SetName("ZoneB");
    SceneObject& ball = s.Ball({0, 0.5f, 0});
    ball.AddComponent<Conveyor>();
    auto& ballLog = ball.AddComponent<NoticeRecorder>();
    // At speed 2 the ball gets to about x = 10. With radius 0.5 it overlaps ZoneA from x = 2 to 4
    // and ZoneB from 5 to 7, so it has left the first before it meets the second.
    s.Advance(5);
    ASSERT_GT(ball.Position().x, 8);
    EXPECT_EQ(zoneA.Sequence(), "enter:Ball exit:Ball");
    EXPECT_EQ(zoneB.Sequence(), "enter:Ball exit:Ball");
    EXPECT_EQ(ballLog.Count("enter", "ZoneA"), 1);
    EXPECT_EQ(ballLog.Count("exit", "ZoneA"), 1);
    EXPECT_EQ(ballLog.Count("enter", "ZoneB"), 1);
    EXPECT_EQ(ballLog.Count("exit", "ZoneB"), 1);
    EXPECT_EQ(ballLog.Count("contact", "Floor"), 1);
    // The ball stays on the floor throughout, so rolling must not break its one contact.
    EXPECT_EQ(ballLog.Count("end"), 0);
}

TEST(Notices, ContactBeginAndEndOnceForEachTileRolledOver) {
    PhysicsScene s;
    const int tiles = 8;
    std::vector<NoticeRecorder*> logs;
    for (int i = 0; i < tiles; ++i) {
        SceneObject& tile = s.Floor(0, {1, 1, 3}, {static_cast<float>(i), 0, 0});
        tile.SetName("Tile" + std::to_string(i));
        logs.push_back(&tile.AddComponent<NoticeRecorder>());
    }
    SceneObject& ball = s.Ball({0, 0.3f, 0}, 0.3f);
    ball.AddComponent<Conveyor>().speed = 3;
    auto& ballLog = ball.AddComponent<NoticeRecorder>();
    // The tiles cover x = -0.5 to 7.5 without gaps. At speed 3 the ball would cover about 12 in
    // this time, so it also runs off the last tile, which is what gives that tile its end notice.
    s.Advance(4);
    ASSERT_GT(ball.Position().x, tiles);
    for (int i = 0; i < tiles; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logs[static_cast<size_t>(i)]->Sequence(), "contact:Ball end:Ball");
        EXPECT_EQ(ballLog.Count("contact", "Tile" + std::to_string(i)), 1);
        EXPECT_EQ(ballLog.Count("end", "Tile" + std::to_string(i)), 1);
    }
}

TEST(Notices, MoreBallsOnTheFloorThanTheContactPoolsHoldEachLandOnce) {
    PhysicsScene s;
    auto& floorLog = s.Floor(0, {60, 1, 60}).AddComponent<NoticeRecorder>();
    const int balls = 600;
    std::vector<NoticeRecorder*> logs;
    for (int i = 0; i < balls; ++i) {
        // Lays the balls out in 24 rows of 25, 2 apart, so that balls of radius 0.5 can't touch
        // one another. x runs from -24 to 24 and z from -24 to 22, inside the floor's half width
        // of 30. The integer division i / 25 picks the row and must happen before the cast.
        SceneObject& ball = s.Ball({static_cast<float>(i % 25) * 2 - 24, 0.6f, static_cast<float>(i / 25) * 2 - 24}, 0.5f);
        logs.push_back(&ball.AddComponent<NoticeRecorder>());
    }
    s.Advance(1);
    EXPECT_EQ(floorLog.Count("contact"), balls);
    for (int i = 0; i < balls; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logs[static_cast<size_t>(i)]->Sequence(), "contact:Floor");
    }
}

TEST(Notices, EachSmallHopOffTheFloorIsOneEndAndOneContact) {
    // Hops of a few centimetres: the ball leaves the floor's surface without leaving its
    // bounds, so the pair's contacts come and go while the pair itself stays.
    PhysicsScene s;
    s.Floor(0);
    SceneObject& ball = s.Ball({0, 0.5f, 0});
    auto& log = ball.AddComponent<NoticeRecorder>();
    Body& body = *ball.GetComponent<Body>();
    s.Advance(0.5f);
    ASSERT_EQ(log.Count("contact", "Floor"), 1);
    for (int hop = 1; hop <= 4; ++hop) {
        SCOPED_TRACE(hop);
        // A launch at 0.8 rises about 0.8 * 0.8 / (2 * 9.81) = 0.03 and is over after some 0.16 s.
        // Three steps later the ball is still in the air, and the half second below is enough to
        // land and settle.
        body.SetVelocity({0, 0.8f, 0});
        s.Step(3);
        EXPECT_GT(body.Position().y, 0.52f);
        EXPECT_EQ(log.Count("end", "Floor"), hop);
        s.Advance(0.5f);
        // One more than the hops, because the first landing before the loop counts too.
        EXPECT_EQ(log.Count("contact", "Floor"), hop + 1);
    }
}

TEST(Notices, RelativeVelocityAtImpactMatchesTheApproachSpeed) {
    for (float height : {1.5f, 3.0f, 6.0f}) {
        SCOPED_TRACE(height);
        PhysicsScene s;
        auto& floorLog = s.Floor(0).AddComponent<NoticeRecorder>();
        SceneObject& ball = s.Ball({0, 0.5f + height, 0});
        auto& ballLog = ball.AddComponent<NoticeRecorder>();
        // The longest fall, 6, takes about 1.1 s, so every ball has landed by now.
        s.Advance(1.5f);
        // These two must stop the test on failure, since entries[0] is read below.
        ASSERT_EQ(ballLog.Count("contact"), 1);
        ASSERT_EQ(floorLog.Count("contact"), 1);
        // Speed after a free fall from rest, v = sqrt(2 * g * h): about 5.4 for 1.5 and 10.8 for
        // 6. The 5 % allowed leaves room for the step length, as gravity adds about 0.2 to the
        // speed in each step.
        const float approach = std::sqrt(2 * 9.81f * height);
        const Vec3 v = ballLog.entries[0].relativeVelocity;
        EXPECT_NEAR(glm::length(v), approach, approach * 0.05f);
        EXPECT_LT(v.y, 0); // the ball's own velocity minus the floor's: downwards
        EXPECT_EQ(floorLog.entries[0].relativeVelocity, -v);
    }
}

TEST(Notices, ReachOnlyActiveEnabledComponents) {
    PhysicsScene s;
    s.Floor(0);
    SceneObject& zone = s.TriggerBox({0, 0.5f, 0}, {2, 1, 2});
    auto& listening = zone.AddComponent<NoticeRecorder>();
    // A second recorder on the same object, so that being enabled is the one difference between
    // the two.
    auto& disabled = zone.AddComponent<NoticeRecorder>();
    disabled.SetEnabled(false);
    s.Ball({0, 3, 0});
    s.Advance(1);
    EXPECT_EQ(listening.Count("enter"), 1);
    EXPECT_TRUE(disabled.entries.empty());
}

TEST(Notices, LeavingTheWorldEndsPairsWithNoticesToTheOthers) {
    struct Case {
        const char* name;
        // Takes the ball out of the world in this case's way. The switch below then checks the
        // ball's own side, while the floor and the trigger must hear the same in all cases.
        std::function<void(SceneObject& ball)> leave;
        enum { HearsItsEnds, HearsNothing, Gone } ball; ///< what becomes of the ball's own recorder
    };
    const Case cases[] = {
        {"collider disabled", [](SceneObject& b) { b.GetComponent<SphereCollider>()->SetEnabled(false); }, Case::HearsItsEnds},
        // The collider stays as a static one, which meets neither the floor nor the trigger.
        {"body disabled", [](SceneObject& b) { b.GetComponent<Body>()->SetEnabled(false); }, Case::HearsItsEnds},
        {"object deactivated", [](SceneObject& b) { b.SetActive(false); }, Case::HearsNothing},
        {"object destroyed", [](SceneObject& b) { Destroy(b); }, Case::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        auto& floorLog = s.Floor(0).AddComponent<NoticeRecorder>();
        auto& zoneLog = s.TriggerBox({0, 0.5f, 0}, {2, 1, 2}).AddComponent<NoticeRecorder>();
        SceneObject& ball = s.Ball({0, 0.5f, 0});
        auto& ballLog = ball.AddComponent<NoticeRecorder>();
        s.Step(5);
        ASSERT_EQ(floorLog.Sequence(), "contact:Ball");
        ASSERT_EQ(zoneLog.Sequence(), "enter:Ball");
        c.leave(ball);
        // Counted after leave(), so HearsNothing checks that the steps that follow add no entries.
        const size_t ballHeardBefore = ballLog.entries.size();
        s.Step(5);
        EXPECT_EQ(floorLog.Sequence(), "contact:Ball end:Ball");
        EXPECT_EQ(zoneLog.Sequence(), "enter:Ball exit:Ball");
        switch (c.ball) {
        case Case::HearsItsEnds:
            // The ball's object and recorder are still active here, so it hears both pairs end, in
            // the order in which they began.
            EXPECT_EQ(ballLog.Sequence(), "contact:Floor enter:Trigger end:Floor exit:Trigger");
            break;
        case Case::HearsNothing:
            EXPECT_EQ(ballLog.entries.size(), ballHeardBefore);
            break;
        case Case::Gone:
            // The recorder went with the ball, so the scene is asked instead of ballLog.
            EXPECT_EQ(s.GetScene().FindObject("/Ball"), nullptr);
            break;
        }
    }
}

TEST(Notices, ColliderComingBackIsANewPair) {
    PhysicsScene s;
    auto& zoneLog = s.TriggerBox({0, 0.5f, 0}, {2, 1, 2}).AddComponent<NoticeRecorder>();
    SceneObject& ball = s.Ball({0, 0.5f, 0});
    // There is no floor in this scene; without gravity the ball keeps its place inside the
    // trigger.
    ball.GetComponent<Body>()->SetUseGravity(false);
    s.Step(2);
    ball.SetActive(false);
    s.Step(2);
    ball.SetActive(true);
    // The ball has not moved, yet the trigger must report a second enter: deactivating it ended
    // the old pair for good.
    s.Step(2);
    EXPECT_EQ(zoneLog.Sequence(), "enter:Ball exit:Ball enter:Ball");
}

TEST(Notices, AHandlerThatDisablesTheOtherSideEndsThePairAtOnce) {
    PhysicsScene s;
    SceneObject& zone = s.TriggerBox({0, 0.5f, 0}, {2, 1, 2});
    auto& zoneLog = zone.AddComponent<NoticeRecorder>();
    auto& remover = zone.AddComponent<OnEnterAction>();
    // Runs inside the trigger's enter notice, so the pair ends while its beginning is still being
    // reported.
    remover.action = [](Collider& other) { other.SetEnabled(false); };
    SceneObject& ball = s.Ball({0, 0.5f, 0});
    auto& ballLog = ball.AddComponent<NoticeRecorder>();
    s.Step(3);
    EXPECT_EQ(zoneLog.Sequence(), "enter:Ball exit:Ball");
    // The ball's side heard the leave (its collider is disabled, its recorder is not) and no
    // enter after it.
    EXPECT_EQ(ballLog.Sequence(), "exit:Trigger");
}

TEST(Notices, SleepingBodyStaysInsideItsTriggerAndOnItsFloor) {
    PhysicsScene s;
    auto& floorLog = s.Floor(0).AddComponent<NoticeRecorder>();
    auto& zoneLog = s.TriggerBox({0, 0.5f, 0}, {2, 1, 2}).AddComponent<NoticeRecorder>();
    SceneObject& box = s.Create("Box");
    box.SetPosition({0, 0.5f, 0});
    Body& body = box.AddComponent<Body>();
    box.AddComponent<BoxCollider>();
    // Long enough for the box to come to rest and fall asleep. The assertion below makes sure of
    // it, as the test would show nothing with a box still awake.
    s.Advance(6);
    ASSERT_TRUE(body.IsSleeping());
    EXPECT_EQ(floorLog.Sequence(), "contact:Box");
    EXPECT_EQ(zoneLog.Sequence(), "enter:Box");
}

// A ball rolled into a box asleep on the floor: the box's one begin notice carries the ball's
// approach velocity (the box had none), in a quiet world and in one where many other bodies stay
// awake (so that the step touches more manifolds than it keeps track of).
TEST(Notices, ABallRolledIntoASleepingBoxIsOneContactAtTheBallsSpeed) {
    for (const int awake : {0, 80}) {
        SCOPED_TRACE(awake);
        PhysicsScene s;
        s.Floor(0);
        for (int i = 0; i < awake; ++i) {
            SceneObject& crate = s.Create("Crate");
            // Rows of 20 crates, 1.5 apart, from z = 8 on: close enough to share the floor, but
            // clear of the ball's path along z = 0. With 80 crates there are four rows, up to z =
            // 12.5.
            crate.SetPosition({-15.0f + 1.5f * static_cast<float>(i % 20), 0.5f, 8.0f + 1.5f * static_cast<float>(i / 20)});
            crate.AddComponent<Body>().SetSleepingAllowed(false);
            crate.AddComponent<BoxCollider>();
        }
        SceneObject& box = s.Create("Box");
        box.SetPosition({3, 0.5f, 0});
        Body& boxBody = box.AddComponent<Body>();
        box.AddComponent<BoxCollider>();
        auto& boxLog = box.AddComponent<NoticeRecorder>();
        s.Advance(6);
        ASSERT_TRUE(boxBody.IsSleeping());
        SceneObject& ball = s.Ball({0, 0.5f, 0});
        auto& ballLog = ball.AddComponent<NoticeRecorder>();
        ball.AddComponent<Conveyor>().speed = 3;
        // The ball has 3 - 0.5 - 0.5 = 2 to go before it touches the box, about 0.67 s or 34 steps
        // at speed 3. The other steps give a second notice time to show up, if there were one.
        s.Step(60);
        EXPECT_EQ(boxLog.Count("contact", "Ball"), 1);
        EXPECT_EQ(ballLog.Count("contact", "Box"), 1);
        const NoticeRecorder::Entry* hit = nullptr;
        // `hit` points into the recorder's entries, so no steps may run between this search and
        // the checks that use it.
        for (const auto& e : boxLog.entries)
            if (e.kind == "contact" && e.other == "Ball") hit = &e;
        ASSERT_NE(hit, nullptr);
        // The box's velocity minus the ball's: the ball came along +x at 3.
        EXPECT_NEAR(hit->relativeVelocity.x, -3, 0.05f);
        EXPECT_FALSE(boxBody.IsSleeping());
    }
}

TEST(Notices, StaticTriggersPlacedAroundOrOffASleepingBodyAreNoticed) {
    // Where the trigger starts (before the box falls asleep) and where code puts it after.
    struct Case {
        const char* name;
        bool madeFirst; ///< made before the box sleeps (else made afterwards, at `from`)
        Vec3 from;
        Vec3 to;
        const char* sequence;
        bool back = false; ///< then put back where it started
    };
    // Just off: 0.05 apart, close enough that the two stay a pair in Bullet's broadphase.
    const Vec3 around{0, 0.5f, 0}, away{6, 0.5f, 0}, justOff{1.55f, 0.5f, 0};
    const Case cases[] = {
        {"left alone around it", true, around, around, "enter:Box"},
        {"made around it", false, around, around, "enter:Box"},
        {"moved onto it", true, away, around, "enter:Box"},
        {"moved off it", true, around, away, "enter:Box exit:Box"},
        {"moved just off it", true, around, justOff, "enter:Box exit:Box"},
        {"moved off and back", true, around, away, "enter:Box exit:Box enter:Box", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.Floor(0);
        SceneObject& box = s.Create("Box");
        box.SetPosition({0, 0.5f, 0});
        Body& body = box.AddComponent<Body>();
        box.AddComponent<BoxCollider>();
        SceneObject* zone = c.madeFirst ? &s.TriggerBox(c.from, {2, 1, 2}) : nullptr;
        // A pointer, because in the "made around it" case the trigger and its recorder don't exist
        // until the box is asleep.
        NoticeRecorder* log = zone ? &zone->AddComponent<NoticeRecorder>() : nullptr;
        s.Advance(6);
        ASSERT_TRUE(body.IsSleeping());
        if (!zone) {
            zone = &s.TriggerBox(c.from, {2, 1, 2});
            log = &zone->AddComponent<NoticeRecorder>();
        }
        s.Step(5);
        // For the cases where `to` equals `from` this sets the same position again, which must add
        // no notice.
        zone->SetPosition(c.to);
        s.Step(5);
        if (c.back) {
            zone->SetPosition(c.from);
            s.Step(5);
        }
        EXPECT_EQ(log->Sequence(), c.sequence);
        // Noticing the trigger must not wake the box, whichever way the trigger was moved.
        EXPECT_TRUE(body.IsSleeping());
    }
}

TEST(Notices, EachColliderOfABodyHasItsOwnPairs) {
    PhysicsScene s;
    auto& floorLog = s.Floor(0).AddComponent<NoticeRecorder>();
    SceneObject& cart = s.Create("Cart");
    cart.SetPosition({0, 0.5f, 0});
    cart.AddComponent<Body>();
    // The cart has a Body but no collider of its own; the two spheres are its children, 2 apart,
    // and touch the floor separately.
    SceneObject& left = s.Create("Left", &cart);
    left.SetLocalPosition({-1, 0, 0});
    left.AddComponent<SphereCollider>();
    SceneObject& right = s.Create("Right", &cart);
    right.SetLocalPosition({1, 0, 0});
    right.AddComponent<SphereCollider>();
    auto& cartLog = cart.AddComponent<NoticeRecorder>();
    s.Step(10);
    // The floor's notices name the child that holds the collider, not the cart that holds the
    // Body.
    EXPECT_EQ(floorLog.Count("contact", "Left"), 1);
    EXPECT_EQ(floorLog.Count("contact", "Right"), 1);
    // The body's object hears of its children's contacts too.
    EXPECT_EQ(cartLog.Count("contact", "Floor"), 2);
}

TEST(Notices, TriggerOfABodyMovesWithItAndMeetsStaticColliders) {
    PhysicsScene s;
    s.Floor(0);
    SceneObject& post = s.Floor(1, {0.5f, 1, 0.5f}, {3, 0, 0});
    post.SetName("Post");
    auto& postLog = post.AddComponent<NoticeRecorder>();
    SceneObject& ball = s.Ball({0, 0.5f, 0});
    ball.AddComponent<Conveyor>().speed = 1;
    SceneObject& sensor = s.Create("Sensor", &ball);
    auto& sensorCollider = sensor.AddComponent<SphereCollider>();
    sensorCollider.SetRadius(1.5f);
    sensorCollider.SetTrigger(true);
    auto& ballLog = ball.AddComponent<NoticeRecorder>();
    // After one second the ball is at about x = 1 and its sensor reaches 2.5, still short of the
    // post's near side at 2.75.
    s.Advance(1);
    EXPECT_EQ(postLog.Count("enter"), 0);
    s.Advance(1);
    // The sensor reaches the post (at 3, half width 0.25) once the ball passes x = 1.25.
    EXPECT_EQ(postLog.Sequence(), "enter:Sensor");
    EXPECT_EQ(ballLog.Count("enter", "Post"), 1);
    // At about x = 2 the ball's own surface is at 2.5, so only the sensor has reached the post.
    // The ball still hears that enter, as the object with the Body.
    EXPECT_EQ(ballLog.Count("contact", "Post"), 0);
}

TEST(Notices, IgnoredLayersNeverMeet) {
    struct Case {
        const char* floorLayer;
        bool lands;
    };
    for (auto c : {Case{"Default", true}, Case{"Coins", false}, Case{"Ground", true}}) {
        SCOPED_TRACE(c.floorLayer);
        PhysicsScene s;
        auto& floorLog = s.Floor(0, {10, 1, 10}, {0, 0, 0}, c.floorLayer).AddComponent<NoticeRecorder>();
        SceneObject& ball = s.Ball({0, 1, 0}, 0.5f, 1, "Player");
        s.Advance(1);
        // A ball held by the floor rests at y = 0.5, while one that falls through is several units
        // below 0 after a second, so 0.4 tells them apart.
        EXPECT_EQ(ball.Position().y > 0.4f, c.lands);
        EXPECT_EQ(floorLog.Count("contact"), c.lands ? 1 : 0);
    }
}

// Steps two worlds in turn and compares them with one that ran by itself: if they shared state,
// the results would drift apart.
TEST(Notices, SeveralWorldsStepSideBySideAsEachAlone) {
    auto drop = [](PhysicsScene& s) {
        s.Floor(0);
        SceneObject& ball = s.Ball({0, 4, 0});
        ball.AddComponent<NoticeRecorder>();
        return &ball;
    };
    PhysicsScene alone;
    SceneObject* reference = drop(alone);
    alone.Advance(2);
    PhysicsScene first, second;
    SceneObject* a = drop(first);
    SceneObject* b = drop(second);
    // 100 single steps of 0.02 s match the Advance(2) of the reference.
    for (int i = 0; i < 100; ++i) {
        first.Step(1);
        second.Step(1);
    }
    // Compared exactly, without a tolerance: the same steps on the same scene must give the same
    // floats.
    EXPECT_EQ(a->Position(), reference->Position());
    EXPECT_EQ(b->Position(), reference->Position());
    const auto& expected = reference->GetComponent<NoticeRecorder>()->entries;
    for (SceneObject* o : {a, b}) {
        const auto& got = o->GetComponent<NoticeRecorder>()->entries;
        // Stops here if the counts differ, since the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].relativeVelocity, expected[i].relativeVelocity);
    }
}

} // namespace
} // namespace rk::test
