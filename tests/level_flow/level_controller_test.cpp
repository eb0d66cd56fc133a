/*
 * Checks how the level controller changes scenes: by next index through the load screen, or by
 * reload and by name without it. FlowScene loads a real scene from the fixture list and adds the
 * controller and its interface to it at run time. The tests then call the controller directly or
 * through scene events, step frames of 0.25 s and read which scene is active. A switch discards
 * the added objects, so each case needs a FlowScene of its own.
 */
#include "platform/physics/PhysicsTestScene.h"
#include "support/TestTypes.h"

#include "level_flow/LevelController.h"
#include "level_flow/LevelFlowTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

/// The fixture scene list (…, 3 "Second", 4 "Third", 5 "Fourth", …) with scene 3 active and a
/// level controller, its load screen and another canvas in it.
struct FlowScene {
    PhysicsScene physics;
    FlowScene() {
        if (!physics.Test().Types().Find("LevelController")) RegisterLevelFlowTypes(physics.Test().Types());
        // The scene must be loaded before the objects are added, since they go into the active
        // scene and the next index is counted from it.
        EXPECT_EQ(physics.Test().Load("Second"), std::nullopt);
        physics.Load(R"([
          { "name": "Play", "components": [ { "type": "Canvas" } ] },
          { "name": "Loading", "components": [ { "type": "Canvas" }, { "type": "UIArrayAlphaController" }, { "type": "LoadScreen", "progress": "/Loading/Bar:Image" } ],
            "children": [ { "name": "Bar", "components": [ { "type": "Image", "fillAmount": 0 } ] } ] },
          { "name": "Flow", "components": [ { "type": "LevelController", "ui": "/Loading:LoadScreen" },
              { "type": "Trigger",
                "onAmount": [ { "target": "/Flow:LevelController", "call": "LoadScene" } ],
                "onText": [ { "target": "/Flow:LevelController", "call": "LoadScene" } ],
                "onFire": [ { "target": "/Flow:LevelController", "call": "LoadScene", "arg": "Fourth" } ] } ] }
        ])");
        physics.Step();
    }
    // Looked up on each call; the reference is good only until the scene changes.
    LevelController& Controller() { return *physics.GetScene().FindObject("/Flow")->GetComponent<LevelController>(); }
    Trigger& Events() { return *physics.GetScene().FindObject("/Flow")->GetComponent<Trigger>(); }
};

TEST(LevelController, NextSceneLoadsAfterTheLoadScreensWait) {
    FlowScene s;
    s.Controller().LoadNextScene();
    EXPECT_FALSE(s.physics.GetScene().FindObject("/Play")->ActiveSelf()); // the rest of the interface hides at once
    EXPECT_TRUE(s.physics.GetScene().FindObject("/Loading")->ActiveSelf());
    s.physics.Step(6, 0.25f); // 1.5 s
    EXPECT_EQ(s.physics.GetScene().Name(), "Second");
    // Nine frames of 0.25 s make 2.25 s in all.
    s.physics.Step(3, 0.25f); // past 1.75 s, and the load's frames
    EXPECT_EQ(s.physics.GetScene().Name(), "Third");
    EXPECT_EQ(s.physics.GetScene().BuildIndex(), 4);
}

TEST(LevelController, ReloadAndLoadByNameSwitchDirectly) {
    {
        FlowScene s;
        s.Controller().ReloadScene();
        s.physics.Step();
        // The name is the same before and after a reload, so the missing object below is the real
        // proof.
        EXPECT_EQ(s.physics.GetScene().Name(), "Second");
        EXPECT_EQ(s.physics.GetScene().FindObject("/Flow"), nullptr); // a fresh copy of the scene file
    }
    {
        FlowScene s;
        // The explicit string selects the overload that takes a name.
        s.Controller().LoadScene(std::string("Fourth"));
        s.physics.Step();
        EXPECT_EQ(s.physics.GetScene().Name(), "Fourth");
    }
}

TEST(LevelController, ScenesBindTheOverloadThatFitsTheirArgument) {
    struct Case {
        const char* name;
        std::function<void(Trigger&)> fire;
        int frames;
        std::string expected;
    };
    // The index case gets 12 * 0.25 = 3 s, enough for the load screen's wait. The name cases get a
    // single frame of 0.25 s, so they pass only if the switch skips that wait.
    const Case cases[] = {
        {"an index from the event, through the load screen", [](Trigger& t) { t.onAmount.Invoke(5); }, 12, "Fourth"},
        {"a name from the event, directly", [](Trigger& t) { t.onText.Invoke("Third"); }, 1, "Third"},
        {"a fixed name", [](Trigger& t) { t.onFire.Invoke(); }, 1, "Fourth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowScene s;
        c.fire(s.Events());
        s.physics.Step(c.frames, 0.25f);
        EXPECT_EQ(s.physics.GetScene().Name(), c.expected);
    }
}

} // namespace
} // namespace rk::test
