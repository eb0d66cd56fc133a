/*
 * Pins down when components receive their lifecycle calls: on loading, on activation, when added
 * or destroyed at run time, and from frame to frame. Recorder components write "label:Call" lines
 * through one global log pointer, and the tests compare those lines after each action or step.
 * Other tests count frame and physics calls or query the scene directly. Because the log is
 * global, a test that reads lines sets up its collector before it creates the scene.
 */
#include "support/TestScene.h"
#include "support/TestTypes.h"

#include "platform/data/ContentLibrary.h"

#include <gtest/gtest.h>

#include <functional>

namespace rk::test {
namespace {

using Lines = std::vector<std::string>;

/// Collects the Recorder lines of one test.
struct RecorderLines {
    // The global log points at this member, so the collector has to stay where it was built.
    // Declared before the TestScene, it is destroyed after it, and a line written while the scene
    // is torn down still finds a live vector.
    Lines lines;
    RecorderLines() { RecorderLog() = &lines; }
    ~RecorderLines() { RecorderLog() = nullptr; }
    // Empties the vector but keeps the object itself, so the global pointer stays valid and the
    // next lines start a fresh list.
    Lines Take() { return std::exchange(lines, {}); }
};

/// Adds a Recorder whose fields are set before its creation call, as the loader does.
Recorder& AddRecorder(SceneObject& o, std::string label, bool frames = false) {
    // The label has to be in place before AddComponent, because on an active object that call
    // already writes the Create and Enable lines, as the "A3" case below shows.
    auto r = std::make_unique<Recorder>();
    r->label = std::move(label);
    r->recordFrames = frames;
    return static_cast<Recorder&>(o.AddComponent(std::move(r), ComponentTypeOf<Recorder>()));
}

// E is created but neither enabled nor started, since its component is disabled, and B writes
// nothing because its object is inactive. In the first frame all Start calls come before the first
// Frame call, and all Frame calls before the first Late call.
TEST(Lifecycle, LoadedSceneCreatesEverythingBeforeAnyStart) {
    RecorderLines log;
    TestScene t;
    ASSERT_EQ(t.Load("Lifecycle"), std::nullopt);
    EXPECT_EQ(log.Take(),
              (Lines{"A1:Create", "A1:Enable", "A2:Create", "A2:Enable", "C:Create", "C:Enable", "D:Create", "D:Enable", "E:Create"}));
    t.Step();
    EXPECT_EQ(log.Take(),
              (Lines{"A1:Start", "A2:Start", "C:Start", "D:Start", "A1:Frame", "A2:Frame", "C:Frame", "D:Frame", "A1:Late", "A2:Late",
                     "C:Late", "D:Late"}));
}

// Each case runs on the loaded Lifecycle scene after its first frame: an action between frames,
// then the lines of the action itself, and of the next frame (per-frame calls not recorded).
struct Case {
    const char* name;
    std::function<void(Scene&)> action;
    Lines duringAction;
    Lines nextFrame;
};

TEST(Lifecycle, OrderOfCallsAfterChanges) {
    // Inactive objects are included so that B also stays silent once a case activates it.
    auto quiet = [](Scene& s) {
        for (Recorder* r : s.FindAll<Recorder>(FindInactive::Yes)) r->recordFrames = false;
    };
    // The first list holds calls made inside the action itself, the second those of the following
    // step. Destroy therefore shows an empty first list, and its Disable lines for parent and
    // child both precede the Destroy lines. Enabling a started component again gives no second
    // Start.
    const Case cases[] = {
        {"inactive object activated later", [](Scene& s) { s.FindObject("/B")->SetActive(true); }, {"B:Create", "B:Enable"}, {"B:Start"}},
        {"disabled component enabled",
         [](Scene& s) { s.FindObject("/E")->GetComponent<Recorder>()->SetEnabled(true); },
         {"E:Enable"},
         {"E:Start"}},
        {"started component disabled and enabled again",
         [](Scene& s) {
             auto* a = s.FindObject("/A")->GetComponent<Recorder>();
             a->SetEnabled(false);
             a->SetEnabled(true);
         },
         {"A1:Disable", "A1:Enable"},
         {}},
        {"component added at run time", [](Scene& s) { AddRecorder(*s.FindObject("/A"), "A3"); }, {"A3:Create", "A3:Enable"}, {"A3:Start"}},
        {"component added to an inactive object waits for activation", [](Scene& s) { AddRecorder(*s.FindObject("/B"), "B2"); }, {}, {}},
        {"parent deactivated disables its children",
         [](Scene& s) { s.FindObject("/C")->SetActive(false); },
         {"C:Disable", "D:Disable"},
         {}},
        {"destroy now takes effect at the end of the frame, children too",
         [](Scene& s) { Destroy(*s.FindObject("/C")); },
         {},
         {"C:Disable", "D:Disable", "C:Destroy", "D:Destroy"}},
        {"destroying a component",
         [](Scene& s) { Destroy(*s.FindObject("/A")->GetComponent<Recorder>()); },
         {},
         {"A1:Disable", "A1:Destroy"}},
        {"destroying a never-created object calls nothing", [](Scene& s) { Destroy(*s.FindObject("/B")); }, {}, {}},
        {"destroying a disabled component calls only OnDestroy", [](Scene& s) { Destroy(*s.FindObject("/E")); }, {}, {"E:Destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecorderLines log;
        TestScene t;
        ASSERT_EQ(t.Load("Lifecycle"), std::nullopt);
        quiet(t.GetScene());
        t.Step();
        // Drops the lines of loading and of the first frame, so that only the effects of the
        // action are compared.
        log.Take();
        c.action(t.GetScene());
        EXPECT_EQ(log.Take(), c.duringAction);
        quiet(t.GetScene());
        t.Step();
        EXPECT_EQ(log.Take(), c.nextFrame);
    }
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTimeAndEmptiesReferences) {
    RecorderLines log;
    TestScene t;
    SceneObject& parent = t.Create("Parent");
    SceneObject& child = t.Create("Child", &parent);
    AddRecorder(child, "child");
    Ref<SceneObject> parentRef(&parent), childRef(&child);
    t.Step();
    log.Take();
    // The default step is 0.02 s, so 24 steps reach 0.48 s and the 25th reaches the 0.5 s delay.
    // Only the parent is named here, yet the child goes with it and both references become empty.
    Destroy(parent, 0.5f);
    t.Step(24); // 0.48 s
    EXPECT_TRUE(parentRef && childRef);
    EXPECT_EQ(log.Take(), Lines{});
    t.Step(); // 0.50 s
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(log.Take(), (Lines{"child:Disable", "child:Destroy"}));
    EXPECT_EQ(t.GetScene().FindObject("/Parent"), nullptr);
}

TEST(Lifecycle, DelayedDestroyFollowsTimeScale) {
    TestScene t;
    Ref<SceneObject> ref(&t.Create("Doomed"));
    // At half speed a 0.02 s frame advances game time by 0.01 s, so 49 frames give 0.49 s and the
    // object is still there.
    t.GetEngine().GetTime().SetTimeScale(0.5f);
    Destroy(*ref, 0.5f);
    t.Step(49);
    EXPECT_TRUE(ref);
    t.Step(); // 50 frames of 0.01 s of game time
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, InstantiatedDuringAFrameStartsNextFrame) {
    struct Spawner : Component {
        const ObjectTemplate* source = nullptr;
        int frames = 0;
        void OnFrame() override {
            // The counter limits this to the first frame; otherwise the second step would add
            // Create lines of another crate. Create and Enable run inside this call, while Start
            // waits for the next frame.
            if (frames++ == 0) GetScene().Instantiate(*source, {1, 2, 3}, IdentityQuat());
        }
    };
    RecorderLines log;
    TestScene t;
    auto& spawner = t.Create("Spawner").AddComponent<Spawner>();
    spawner.source = &t.GetEngine().Content().Template("Crate");
    t.Step();
    EXPECT_EQ(log.Take(), (Lines{"crate:Create", "crate:Enable", "lid:Create", "lid:Enable"}));
    t.Step();
    EXPECT_EQ(log.Take(), (Lines{"crate:Start", "lid:Start"}));
    SceneObject* crate = t.GetScene().FindObject("/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Position(), Vec3(1, 2, 3));
}

TEST(Lifecycle, FindHonoursInactiveObjects) {
    TestScene t;
    ASSERT_EQ(t.Load("Lifecycle"), std::nullopt);
    Scene& s = t.GetScene();
    EXPECT_EQ(s.FindAll<Recorder>().size(), 5u); // A1, A2, C, D, E (disabled but on an active object)
    EXPECT_EQ(s.FindAll<Recorder>(FindInactive::Yes).size(), 6u);
    Recorder* b = s.FindObject("/B")->GetComponent<Recorder>();
    EXPECT_NE(s.Find<Recorder>(FindInactive::No), b);
    // A holds A1 and A2, and C takes its child D along. With E off and B inactive from the start,
    // no active Recorder remains for the next query.
    s.FindObject("/A")->SetActive(false);
    s.FindObject("/C")->SetActive(false);
    s.FindObject("/E")->SetActive(false);
    EXPECT_EQ(s.Find<Recorder>(FindInactive::No), nullptr);
    EXPECT_EQ(s.Find<Recorder>(FindInactive::Yes)->label, "A1");
    EXPECT_EQ(s.Find<Component>(FindInactive::Yes) != nullptr, true);
}

TEST(Lifecycle, ComponentsOfDestroyedObjectsAreNotFound) {
    TestScene t;
    SceneObject& o = t.Create("O");
    AddRecorder(o, "x");
    Destroy(o);
    t.Step();
    EXPECT_EQ(t.GetScene().Find<Recorder>(FindInactive::Yes), nullptr);
}

TEST(Lifecycle, IdleComponentsAreNotDispatched) {
    struct Idle : Component {};
    struct Busy : Component {
        int frames = 0;
        void OnFrame() override { ++frames; }
    };
    TestScene t;
    for (int i = 0; i < 10; ++i) t.Create("Idle").AddComponent<Idle>();
    auto& busy = t.Create("Busy").AddComponent<Busy>();
    t.Step(3);
    // The ten Idle components do not override OnFrame and are left out of the frame list, so its
    // size is 1 rather than 11.
    EXPECT_EQ(t.GetScene().ListedCount(ListedHook::Frame), 1u);
    EXPECT_EQ(busy.frames, 3);
}

TEST(Lifecycle, PhysicsStepsFollowGameTime) {
    struct Stepper : Component {
        int steps = 0;
        void OnPhysicsStep() override { ++steps; }
    };
    struct Case {
        const char* name;
        float dt;
        int frames;
        float scale;
        int steps;
    };
    // Steps are 0.02 s of game time. Three frames of 1/150 s make one step, so nine make 3; at
    // scale 0.05 a 0.02 s frame adds 0.001 s, so 100 frames make 5. The 5 s stall yields 16 steps,
    // or 0.32 s, instead of 250.
    for (auto c : {Case{"one step per 0.02 s frame", 0.02f, 10, 1, 10}, Case{"two steps per 0.04 s frame", 0.04f, 5, 1, 10},
                   Case{"a step every third 1/150 s frame", 1.0f / 150, 9, 1, 3}, Case{"slow motion", 0.02f, 100, 0.05f, 5},
                   Case{"stopped time", 0.02f, 50, 0, 0}, Case{"a stall counts as the maximum frame time", 5.0f, 1, 1, 16}}) {
        SCOPED_TRACE(c.name);
        TestScene t;
        t.GetEngine().GetTime().SetTimeScale(c.scale);
        auto& s = t.Create("S").AddComponent<Stepper>();
        t.Step(c.frames, c.dt);
        EXPECT_EQ(s.steps, c.steps);
    }
}

} // namespace
} // namespace rk::test

namespace rk::test {
namespace {

TEST(Lifecycle, CreationCallsOfALoadedSceneFindObjectsLoadedAfterThem) {
    struct Seeker : Component {
        Recorder* found = nullptr;
        // Runs while the scene is being attached. It finds the Recorder only if the later root is
        // already in the scene by then, so attaching and creating must remain two separate passes.
        void OnCreate() override { found = GetScene().Find<Recorder>(); }
    };
    TestScene t;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::make_unique<SceneObject>("First"));
    roots.back()->AddComponent<Seeker>();
    roots.push_back(std::make_unique<SceneObject>("Later"));
    roots.back()->AddComponent<Recorder>();
    roots.push_back(std::make_unique<SceneObject>("Hidden"));
    roots.back()->SetActiveSelfUnattached(false);
    // Hands the whole batch over at once; attaching the roots one by one would run the Seeker's
    // creation call before "Later" exists. The objects are looked up by path afterwards because
    // the vector has been moved from.
    t.GetScene().AttachAll(std::move(roots));
    EXPECT_EQ(t.GetScene().FindObject("/First")->GetComponent<Seeker>()->found,
              t.GetScene().FindObject("/Later")->GetComponent<Recorder>());
}

} // namespace
} // namespace rk::test
