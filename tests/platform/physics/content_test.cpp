/*
 * Loads small JSON scenes into a PhysicsScene and checks what the content code makes of them: body
 * and collider fields, layer masks and references between components. Accepted input is checked on
 * the loaded components, and in the first test also by simulating the scene. Refused input must
 * throw a ContentError whose whole text matches. The refused scenes each load into a new
 * PhysicsScene, so that a load cut short can't affect the next, while the layer mask cases share
 * one scene and one ReadContext.
 */
#include "platform/physics/PhysicsTestScene.h"

#include "platform/data/ContentError.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsCodecs.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(PhysicsContent, AuthoredBodiesAndCollidersPlay) {
    PhysicsScene s;
    s.Load(R"([
      { "name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [20, 1, 20], "friction": 0.8 } ] },
      { "name": "Zone", "position": [0, 2, 0],
        "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4] } ] },
      { "name": "Pillar", "layer": "Player", "position": [0, 4, 0],
        "components": [ { "type": "Body", "mass": 3, "drag": 0.1, "constraints": ["FreezeRotation", "FreezePositionX"],
                          "collisionDetection": "Continuous", "interpolate": true },
                        { "type": "CapsuleCollider", "radius": 0.25, "height": 1, "direction": "Y" } ] }
    ])");
    SceneObject& pillar = *s.GetScene().FindObject("/Pillar");
    Body& body = *pillar.GetComponent<Body>();
    EXPECT_EQ(body.Mass(), 3);
    EXPECT_EQ(body.Constraints(), BodyConstraints::FreezeRotation | BodyConstraints::FreezePositionX);
    EXPECT_EQ(body.Detection(), CollisionDetection::Continuous);
    EXPECT_TRUE(body.Interpolate());
    EXPECT_EQ(pillar.Layer(), s.Layer("Player"));
    // The floor's top is at y = -0.5 + 1/2 = 0, so an upright capsule of height 1 rests with its
    // centre at 0.5. Falling there from y = 4 takes about a second, and the way leads through
    // Zone, which is a trigger and so must not hold the pillar up.
    s.Advance(3);
    EXPECT_NEAR(body.Position().y, 0.5f, 0.02f);
    RaycastHit hit;
    // The ray crosses Zone and the pillar before it gets to the floor. Neither was put on the
    // Ground layer, so the mask has to skip both. ASSERT ends the test on a miss, before the hit's
    // collider pointer is used.
    ASSERT_TRUE(s.World().Raycast({0, 10, 0}, {0, -1, 0}, 20, s.World().MaskOf({"Ground"}), QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Floor");
}

TEST(PhysicsContent, UnfitPhysicsFieldsAreRefusedNamingThem) {
    struct Case {
        const char* name;
        const char* objects;
        const char* message; ///< after "<file>: "
    };
    const Case cases[] = {
        {"unknown freeze", R"([{ "name": "Box", "components": [ { "type": "Body", "constraints": ["FreezeUp"] } ] }])",
         "/Box Body.constraints: expected one of None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX, "
         "FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll, got \"FreezeUp\""},
        {"freezes not a list", R"([{ "name": "Box", "components": [ { "type": "Body", "constraints": "FreezeAll" } ] }])",
         "/Box Body.constraints: expected a list of freezes from None, FreezePositionX, FreezePositionY, FreezePositionZ, "
         "FreezeRotationX, FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll, got \"FreezeAll\""},
        {"unknown detection", R"([{ "name": "Box", "components": [ { "type": "Body", "collisionDetection": "Swept" } ] }])",
         "/Box Body.collisionDetection: expected one of Discrete, Continuous, got \"Swept\""},
        {"unknown capsule axis", R"([{ "name": "Box", "components": [ { "type": "CapsuleCollider", "direction": "W" } ] }])",
         "/Box CapsuleCollider.direction: expected one of X, Y, Z, got \"W\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        try {
            s.Load(c.objects);
            // Reached only if Load accepted the field. ADD_FAILURE records this and goes on to the
            // next case.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            // The whole text is compared, so rewording a message or reordering the names it lists
            // breaks this test.
            EXPECT_EQ(std::string(e.what()), s.Test().GetEngine().Content().DisplayPath("inline.json") + ": " + c.message);
        }
    }
}

TEST(PhysicsContent, LayerMasksReadLayerNames) {
    PhysicsScene s;
    ReadContext context(s.Test().GetEngine().Content(), "inline.json");
    struct Case {
        const char* json;
        LayerMask expected;
    };
    // Default is bit 0 and Ground is bit 1, so the third list gives 0b11: neither the order of the
    // names nor the repeated Ground changes the mask.
    for (auto c : {Case{R"([])", LayerMask{}}, Case{R"(["Ground"])", LayerMask::Of(1)},
                   Case{R"(["Ground", "Default", "Ground"])", LayerMask{0b11}}}) {
        SCOPED_TRACE(c.json);
        // Starts with bits set to show that Read replaces the mask: if it added to it, the empty
        // list would leave 0xff.
        LayerMask mask{0xff};
        FieldCodec<LayerMask>::Read(Json::parse(c.json), mask, context);
        EXPECT_EQ(mask, c.expected);
    }
    // std::pair deduces const char* from literals of different lengths, which gives both elements
    // the one type that a braced list needs.
    for (auto [json, message] :
         {std::pair{R"(["Water"])", "expected one of the layers Default, Ground, Player, Triggers, Coins, got \"Water\""},
          std::pair{R"("Ground")", "expected a list of layer names such as [\"Ground\"], got \"Ground\""}}) {
        SCOPED_TRACE(json);
        LayerMask mask;
        try {
            FieldCodec<LayerMask>::Read(Json::parse(json), mask, context);
            ADD_FAILURE() << "read";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), context.Where() + ": " + message);
        }
    }
}

} // namespace
} // namespace rk::test

namespace rk::test {
namespace {

TEST(PhysicsContent, AReferenceByBaseClassFindsTheConcreteCollider) {
    struct Holder : Component {
        Ref<Collider> collider;
        static void Describe(TypeBuilder<Holder>& t) { t.Field("collider", &Holder::collider); }
    };
    PhysicsScene physics;
    // Must come before Load, which meets "Holder" as a component type in the JSON.
    physics.Test().Types().Component<Holder>();
    physics.Load(
        R"([ { "name": "Crate", "components": [ { "type": "BoxCollider" }, { "type": "Holder", "collider": "/Crate:Collider" } ] } ])");
    SceneObject* crate = physics.GetScene().FindObject("/Crate");
    ASSERT_NE(crate, nullptr);
    // The reference asks for a Collider and the object holds a BoxCollider: both pointers must
    // lead to the same component.
    EXPECT_EQ(crate->GetComponent<Holder>()->collider.Get(), crate->GetComponent<BoxCollider>());
}

} // namespace
} // namespace rk::test
