/*
 * Runs balls through small physics scenes and records which volume and contact notices a
 * ColliderController passes on, and with what argument. Two tests attach counting lambdas through
 * Listen, move a tagged ball by rolling, falling or teleporting, and compare the counts with a
 * shared table of tag filters. The tests that load scene data bind the relay to named methods of
 * PadTarget, whose log also shows the order of the calls. Listeners are attached before the ball
 * reaches the collider, because a notice raised earlier would go uncounted. The last test stands
 * apart and checks the body lookup of InteractiveObject.
 */
#include "level_objects/ColliderController.h"
#include "level_objects/IPlayerEnterable.h"
#include "level_objects/IPlayerExitable.h"
#include "level_objects/InteractiveObject.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

/// Pushes its Body along +x at a fixed speed every step.
class Roller : public Component {
public:
    void OnPhysicsStep() override {
        Body* body = GetComponent<Body>();
        // The vertical speed is read back and kept so that gravity and floor contact still act; x
        // and z are overwritten, so friction cannot slow the ball or turn it aside.
        body->SetVelocity({2, body->Velocity().y, 0});
    }
};

/// A level object in the player-enter contract, with the kinds of operation scene data binds
/// to relays: with the collider, with the contact, and with nothing.
class PadTarget : public Component, public IPlayerEnterable, public IPlayerExitable {
public:
    std::vector<std::string> calls;
    std::vector<Collider*> colliders;
    std::vector<float> speeds;

    void OnPlayerEnter(Collider& other) override {
        calls.push_back("enter");
        // The address is stored, not a copy, so a test can check that the very same collider came
        // through.
        colliders.push_back(&other);
    }
    void OnPlayerExit(Collider& other) override {
        calls.push_back("exit");
        colliders.push_back(&other);
    }
    void OnHit(const ContactInfo& contact) {
        calls.push_back("hit");
        // The length drops the direction, so the test need not know which of the two bodies the
        // relative velocity is measured from.
        speeds.push_back(glm::length(contact.relativeVelocity));
    }
    void Touch() { calls.push_back("touch"); }

    // The strings given here are the ones scene data writes under "call"; renaming one breaks the
    // wiring in the JSON below, even though the C++ still compiles.
    static void Describe(TypeBuilder<PadTarget>& t) {
        t.Method("OnPlayerEnter", &PadTarget::OnPlayerEnter)
            .Method("OnPlayerExit", &PadTarget::OnPlayerExit)
            .Method("OnHit", &PadTarget::OnHit)
            .Method("Touch", &PadTarget::Touch);
    }
};

// Enter and exit share one vector per kind of notice, so the identity checks cover both
// directions, while the counters tell them apart.
struct Counts {
    int volumeEnter = 0, volumeExit = 0, contactEnter = 0, contactExit = 0;
    std::vector<Collider*> colliders;
    std::vector<const SceneObject*> contactObjects;
};

// Attaches one lambda to each of the four lists. They hold a reference to `counts`, so it must
// stay in place for as long as the scene is stepped.
void Listen(ColliderController& relay, Counts& counts) {
    relay._OnVolumeEnter.AddListener([&counts](Collider& c) {
        ++counts.volumeEnter;
        counts.colliders.push_back(&c);
    });
    relay._OnVolumeExit.AddListener([&counts](Collider& c) {
        ++counts.volumeExit;
        counts.colliders.push_back(&c);
    });
    relay._OnContactEnter.AddListener([&counts](const ContactInfo& c) {
        ++counts.contactEnter;
        counts.contactObjects.push_back(c.otherObject);
    });
    relay._OnContactExit.AddListener([&counts](const ContactInfo& c) {
        ++counts.contactExit;
        counts.contactObjects.push_back(c.otherObject);
    });
}

struct PlayerCase {
    const char* name;
    bool checkIsPlayer;
    const char* tag;
    bool relayed;
};
// A notice is held back only when the filter is on and the tag is not "Player". The untagged case
// with the filter off shows that the tag alone blocks nothing.
const PlayerCase kPlayerCases[] = {
    {"any collider, tagged Player", false, "Player", true},
    {"any collider, untagged", false, "Untagged", true},
    {"player only, tagged Player", true, "Player", true},
    {"player only, robot", true, "Robot", false},
};

TEST(ColliderController, RelaysEnterAndLeaveOfATriggerOnceEach) {
    for (const PlayerCase& c : kPlayerCases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.Floor(0);
        SceneObject& pad = s.TriggerBox({3, 0.5f, 0}, {1, 1, 3});
        // The relay sits on the pad, not on the ball: it reports what enters its own object, and
        // the filter looks at the other one.
        auto& relay = pad.AddComponent<ColliderController>();
        relay.checkIsPlayer = c.checkIsPlayer;
        Counts counts;
        Listen(relay, counts);
        // The ball starts at x = 0, short of the pad at x = 3, so it has to cross the whole
        // volume.
        SceneObject& ball = s.Ball({0, 0.5f, 0});
        ball.SetTag(c.tag);
        ball.AddComponent<Roller>();
        s.Advance(4);
        // At 2 units per second the ball covers about 8 units in 4 s. Without this check, a ball
        // stuck before the pad would satisfy the robot case, which expects zero notices.
        ASSERT_GT(ball.Position().x, 5);
        EXPECT_EQ(counts.volumeEnter, c.relayed ? 1 : 0);
        EXPECT_EQ(counts.volumeExit, c.relayed ? 1 : 0);
        // A trigger volume must not show up in the contact lists as well.
        EXPECT_EQ(counts.contactEnter + counts.contactExit, 0);
        // The collider that entered and left is passed unchanged.
        for (Collider* collider : counts.colliders) EXPECT_EQ(collider, ball.GetComponent<SphereCollider>());
    }
}

TEST(ColliderController, RelaysContactBeginAndEndOnceEach) {
    for (const PlayerCase& c : kPlayerCases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& platform = s.Floor(0, {4, 1, 4});
        auto& relay = platform.AddComponent<ColliderController>();
        relay.checkIsPlayer = c.checkIsPlayer;
        Counts counts;
        Listen(relay, counts);
        SceneObject& ball = s.Ball({0, 2, 0});
        ball.SetTag(c.tag);
        // A fall of 2 units takes about 0.64 s, so the ball has landed well within this second.
        // The count of one also shows that lying on the platform does not raise the enter notice
        // again.
        s.Advance(1);
        EXPECT_EQ(counts.contactEnter, c.relayed ? 1 : 0);
        EXPECT_EQ(counts.contactExit, 0);
        // Teleporting ends the contact without a bounce; the two steps that follow give the
        // physics time to notice and report it.
        ball.GetComponent<Body>()->SetPosition({0, 10, 0});
        s.Step(2);
        EXPECT_EQ(counts.contactEnter, c.relayed ? 1 : 0);
        EXPECT_EQ(counts.contactExit, c.relayed ? 1 : 0);
        // The counterpart of the trigger test: a solid collider raises no volume notices.
        EXPECT_EQ(counts.volumeEnter + counts.volumeExit, 0);
        for (const SceneObject* other : counts.contactObjects) EXPECT_EQ(other, &ball);
    }
}

TEST(ColliderController, AuthoredListenersReceiveTheColliderTheContactOrNothing) {
    PhysicsScene s;
    // The type must be registered before Load, because the scene data names it as a component.
    s.Test().Types().Component<PadTarget>();
    s.Load(R"([
      { "name": "Target", "components": [ { "type": "PadTarget" } ] },
      { "name": "Pad", "position": [0, 0.5, 0], "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2] },
          { "type": "ColliderController", "checkIsPlayer": true,
            "_OnVolumeEnter": [ { "target": "/Target:PadTarget", "call": "OnPlayerEnter" }, { "target": "/Target:PadTarget", "call": "Touch" } ],
            "_OnVolumeExit": [ { "target": "/Target:PadTarget", "call": "OnPlayerExit" } ] } ] },
      { "name": "Plate", "position": [0, -0.5, 0], "components": [
          { "type": "BoxCollider", "size": [10, 1, 10] },
          { "type": "ColliderController", "_OnContactEnter": [ { "target": "/Target:PadTarget", "call": "OnHit" } ] } ] },
      { "name": "Ball", "tag": "Player", "position": [0, 3, 0], "components": [
          { "type": "Body" }, { "type": "SphereCollider", "radius": 0.5 } ] }
    ])");
    PadTarget& target = *s.GetScene().FindObject("/Target")->GetComponent<PadTarget>();
    SceneObject& ball = *s.GetScene().FindObject("/Ball");
    // The pad volume spans y 0 to 1 and the top of the plate is at y = 0. The ball's underside
    // starts at 2.5, so it enters the volume first and hits the plate after about 0.71 s, which
    // fixes the order enter, touch, hit.
    s.Advance(1.5f);
    ball.GetComponent<Body>()->SetPosition({0, 20, 0});
    s.Step(2);
    // "enter" and "touch" hang on the same list, so their order shows that listeners run as
    // authored. "exit" comes last, from the teleport.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "touch", "hit", "exit"}));
    ASSERT_EQ(target.colliders.size(), 2u);
    EXPECT_EQ(target.colliders[0], ball.GetComponent<SphereCollider>());
    EXPECT_EQ(target.colliders[1], ball.GetComponent<SphereCollider>());
    ASSERT_EQ(target.speeds.size(), 1u);
    // The ball falls 3 - 0.5 = 2.5 units before touching, which gives sqrt(2 * 9.81 * 2.5), about
    // 7.0. The tolerance of 5 percent, about 0.35, leaves room for a fall computed in discrete
    // steps.
    const float approach = std::sqrt(2 * 9.81f * 2.5f); // from 2.5 above the plate
    EXPECT_NEAR(target.speeds[0], approach, 0.05f * approach);
}

TEST(ColliderController, ListenerOfADestroyedObjectIsSkipped) {
    PhysicsScene s;
    s.Test().Types().Component<PadTarget>();
    s.Load(R"([
      { "name": "Target", "components": [ { "type": "PadTarget" } ] },
      { "name": "Other", "components": [ { "type": "PadTarget" } ] },
      { "name": "Pad", "position": [0, 0.5, 0], "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2] },
          { "type": "ColliderController",
            "_OnVolumeEnter": [ { "target": "/Target:PadTarget", "call": "Touch" }, { "target": "/Other:PadTarget", "call": "Touch" } ] } ] }
    ])");
    Destroy(*s.GetScene().FindObject("/Target"));
    // This step lets the destruction take effect before anything enters the pad.
    s.Step(1);
    // The ball appears inside the pad; without gravity it stays there and raises a single enter
    // notice.
    s.Ball({0, 0.5f, 0}).GetComponent<Body>()->SetUseGravity(false);
    s.Step(2);
    // The dead target is first in the list, so this also shows that skipping it does not stop the
    // listener after it.
    EXPECT_EQ(s.GetScene().FindObject("/Other")->GetComponent<PadTarget>()->calls, std::vector<std::string>{"touch"});
}

TEST(InteractiveObject, ExposesTheBodyOfItsObject) {
    PhysicsScene s;
    SceneObject& withBody = s.Ball({0, 5, 0});
    auto& a = withBody.AddComponent<InteractiveObject>();
    EXPECT_EQ(a.GetBody(), withBody.GetComponent<Body>());
    auto& b = s.Create("Plain").AddComponent<InteractiveObject>();
    // An object without a Body yields null, so callers have to test the result.
    EXPECT_EQ(b.GetBody(), nullptr);
}

} // namespace
} // namespace rk::test
