/*
 * Loads scenes, templates, data assets and settings from JSON and checks both the result and the
 * error text. Some tests use the fixture folder; others write a small content folder of their own
 * and point the engine at it. A load returns nothing on success and a message on failure, and a
 * failed load must leave the current scene untouched. The later tests follow references, wired
 * listeners and assets into the live objects to see that each points where its file says.
 */
#include "support/TestScene.h"
#include "support/TestTypes.h"

#include "platform/data/ContentLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace rk::test {
namespace {

namespace fs = std::filesystem;

/// A content folder written by the test: scene "S" and the given extra files.
struct Content {
    TempDir dir;
    using Files = std::map<std::string, std::string>;
    // The given files are written last, so a test can replace one of the defaults. The crate can
    // be copied only after a Write call, because Write is what creates the templates folder.
    explicit Content(const Files& files) {
        Write("scenes.json", R"({ "scenes": ["Before", "S"] })");
        // A layer's number is its place in this list: Default 0, Ground 1, Player 2.
        Write("layers.json", R"({ "layers": ["Default", "Ground", "Player"] })");
        Write("scenes/Before.json", R"({ "objects": [ { "name": "Old" } ] })");
        fs::copy_file(FixtureContentDir() + "/templates/Crate.json", dir.Path() / "templates" / "Crate.json");
        for (const auto& [name, text] : files) Write(name, text);
    }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir.Path() / name).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded right away. Opening it also truncates, which lets a test
        // write the same name again with new text.
        std::ofstream(dir.Path() / name) << text;
        fs::create_directories(dir.Path() / "templates");
    }
    // Uses forward slashes on every platform, since the result is compared with the text of
    // messages.
    std::string Path(const std::string& name) const { return (dir.Path() / name).generic_string(); }
};

// Takes the inside of the array, so several objects can be passed as one string separated by
// commas.
std::string SceneFile(const std::string& objects) { return R"({ "objects": [ )" + objects + " ] }"; }

TEST(ContentLoading, BrokenFilesAreRefusedWithTheirMessage) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        std::string file; ///< the file the message names
        std::string message; ///< what follows "<file>: "
    };
    const Case cases[] = {
        {"bad JSON names its line",
         {{"scenes/S.json", "{\n  \"objects\": [\n    { \"name\": \"A\" },,\n  ]\n}"}},
         "scenes/S.json",
         "line 3, column 21: bad JSON: syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"},
        {"unknown type",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "components": [ { "type": "Nope" } ] })")}},
         "scenes/S.json",
         "/A: unknown component type \"Nope\""},
        {"unknown field",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "components": [ { "type": "Recorder", "lable": "x" } ] })")}},
         "scenes/S.json",
         "/A Recorder.lable: unknown field \"lable\" of Recorder (its fields: label, recordFrames, recordSteps)"},
        {"unknown object key",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "colour": 3 })")}},
         "scenes/S.json",
         "/A: unknown key \"colour\" of an object (use name, tag, layer, position, rotation, scale, active, components, children, or "
         "template)"},
        {"wrong value type",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "components": [ { "type": "Counter", "total": "many" } ] })")}},
         "scenes/S.json",
         "/A Counter.total: expected an integer, got \"many\""},
        {"wrong vector",
         {{"scenes/S.json", SceneFile(R"({ "name": "Pad1", "position": "up" })")}},
         "scenes/S.json",
         "/Pad1 position: expected 3 numbers, got \"up\""},
        {"nested object path",
         {{"scenes/S.json",
           SceneFile(
               R"({ "name": "Course", "children": [ { "name": "Pad1", "components": [ { "type": "Recorder", "recordFrames": 1 } ] } ] })")}},
         "scenes/S.json",
         "/Course/Pad1 Recorder.recordFrames: expected true or false, got 1"},
        {"unknown enum value",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "components": [ { "type": "Counter", "tuning": "asset:T" } ] })")},
          {"data/T.json", R"({ "type": "Tuning", "mood": "Happy" })"}},
         "data/T.json",
         "Tuning.mood: expected one of Calm, Angry, got \"Happy\""},
        {"unknown layer",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "layer": "Water" })")}},
         "scenes/S.json",
         "/A layer: expected one of the layers Default, Ground, Player, got \"Water\""},
        {"missing object",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "components": [ { "type": "Counter", "buddy": "/Nobody" } ] })")}},
         "scenes/S.json",
         "/A Counter.buddy: no object \"/Nobody\""},
        {"missing component",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "components": [ { "type": "Counter", "recorder": "/A:Recorder" } ] })")}},
         "scenes/S.json",
         "/A Counter.recorder: no component Recorder on \"/A\""},
        {"component of the wrong type",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "components": [ { "type": "Counter", "recorder": "/A:Counter" } ] })")}},
         "scenes/S.json",
         "/A Counter.recorder: /A:Counter is not a Recorder"},
        {"missing template",
         {{"scenes/S.json", SceneFile(R"({ "template": "Nope" })")}},
         "scenes/S.json",
         "/Nope: no template \"Nope\" (%DIR%/templates/Nope.json does not exist)"},
        {"missing asset",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "components": [ { "type": "Counter", "tuning": "asset:Nope" } ] })")}},
         "scenes/S.json",
         "/A Counter.tuning: no asset \"Nope\" (%DIR%/data/Nope.json does not exist)"},
        {"asset name that leaves the folder",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "components": [ { "type": "Counter", "tuning": "asset:../x" } ] })")}},
         "scenes/S.json",
         "/A Counter.tuning: \"../x\" is not an asset name (no folders, no \"..\", at most 200 bytes)"},
        {"unknown method",
         {{"scenes/S.json",
           SceneFile(
               R"({ "name": "A", "components": [ { "type": "Counter" }, { "type": "Trigger", "onFire": [ { "target": "/A:Counter", "call": "Explode" } ] } ] })")}},
         "scenes/S.json",
         "/A Trigger.onFire: unknown method \"Explode\" of Counter (bindable: Add, AddAmount, SetText)"},
        {"argument of the wrong type",
         {{"scenes/S.json",
           SceneFile(
               R"({ "name": "A", "components": [ { "type": "Counter" }, { "type": "Trigger", "onText": [ { "target": "/A:Counter", "call": "AddAmount" } ] } ] })")}},
         "scenes/S.json",
         "/A Trigger.onText: Counter.AddAmount takes an integer, but the event passes a text; give a fixed \"arg\" or bind another method"},
        {"fixed argument of the wrong type",
         {{"scenes/S.json",
           SceneFile(
               R"({ "name": "A", "components": [ { "type": "Counter" }, { "type": "Trigger", "onFire": [ { "target": "/A:Counter", "call": "AddAmount", "arg": "ten" } ] } ] })")}},
         "scenes/S.json",
         "/A Trigger.onFire: expected an integer, got \"ten\""},
        {"broken template",
         {{"scenes/S.json", SceneFile(R"({ "template": "Bad" })")},
          {"templates/Bad.json", R"({ "name": "Bad", "components": [ { "type": "Recorder", "label": 5 } ] })"}},
         "templates/Bad.json",
         "/Bad Recorder.label: expected a text, got 5"},
        {"unknown setting",
         {{"scenes/S.json", SceneFile(R"({ "name": "A", "tag": "setting:nothing.here" })")}},
         "scenes/S.json",
         "/A tag: no deployment setting \"nothing.here\" (add it to settings.json or set ROLLKEY_NOTHING_HERE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the scene so that the folder outlives the engine that reads from it.
        Content content(c.files);
        TestScene t({.assetsDir = content.dir.Path().string()});
        // Gives the failing load a running scene to leave alone; without one, the checks at the
        // end of the loop would have nothing to compare.
        ASSERT_EQ(t.Load("Before"), std::nullopt);
        std::string expected = content.Path(c.file) + ": " + c.message;
        // The temporary folder is known only at run time, so the table writes %DIR% for it. The 5
        // is the length of that mark, and only its first occurrence is replaced, so a message may
        // hold it once.
        if (auto at = expected.find("%DIR%"); at != std::string::npos) expected.replace(at, 5, content.dir.Path().generic_string());
        EXPECT_EQ(t.Load("S"), expected);
        // A file that fails loads nothing: the scene before it is still the one being played.
        EXPECT_EQ(t.GetScene().Name(), "Before");
        EXPECT_NE(t.GetScene().FindObject("/Old"), nullptr);
        // The count catches objects of the failed scene that were added before the error was
        // found: Old alone makes 1, and a leftover "/A" would make 2.
        EXPECT_EQ(t.GetScene().RootCount(), 1u);
    }
}

TEST(ContentLoading, AFailedAssetIsNotKeptAndLoadsOnceMended) {
    Content content(Content::Files{{"data/T.json", R"({ "type": "Tuning", "speed": "fast" })"}});
    TestScene t({.assetsDir = content.dir.Path().string()});
    DataAsset* asset = nullptr;
    // The file has a text where speed needs a number. If this failure or a half-filled asset were
    // remembered, the second call would not see the mended file.
    EXPECT_NE(t.GetEngine().Content().TryLoadAsset("T", &asset), std::nullopt);
    content.Write("data/T.json", R"({ "type": "Tuning", "speed": 4 })");
    EXPECT_EQ(t.GetEngine().Content().TryLoadAsset("T", &asset), std::nullopt);
    ASSERT_NE(dynamic_cast<Tuning*>(asset), nullptr);
    EXPECT_EQ(dynamic_cast<Tuning*>(asset)->speed, 4.0f);
}

TEST(ContentLoading, FixtureWithTemplatesReferencesAndListenersLoads) {
    TestScene t;
    ASSERT_EQ(t.Load("Wired"), std::nullopt);
    Scene& s = t.GetScene();
    EXPECT_EQ(s.Name(), "Wired");
    EXPECT_EQ(s.BuildIndex(), 2);

    SceneObject* target = s.FindObject("/Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Tag(), "Player");
    EXPECT_EQ(target->Layer(), 2);
    // The forward direction comes out of a rotation, so it is compared with a tolerance, unlike
    // the plain position below.
    EXPECT_NEAR(target->Forward().x, 1.0f, 1e-5f);
    auto* counter = target->GetComponent<Counter>();
    SceneObject* box = s.FindObject("/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Position(), Vec3(3, 0.5f, 2));
    // The box is a copy of a template, and the reference from another object leads to the lid of
    // that very copy.
    EXPECT_EQ(counter->buddy.Get(), box->FindChild("Lid"));
    EXPECT_EQ(box->FindChild("Lid")->GetComponent<Recorder>()->label, "box-lid");
    auto* boxCounter = box->GetComponent<Counter>();
    // These references start inside the template, and they too end at this box's own lid.
    EXPECT_EQ(boxCounter->buddy.Get(), box->FindChild("Lid"));
    EXPECT_EQ(boxCounter->recorder.Get(), box->FindChild("Lid")->GetComponent<Recorder>());

    // Data assets: every kind of field, a cycle between two assets, a setting, a template.
    Tuning* fast = dynamic_cast<Tuning*>(counter->tuning);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->Name(), "Fast");
    EXPECT_EQ(fast->speed, 9.5f);
    EXPECT_EQ(fast->count, 3);
    EXPECT_TRUE(fast->flag);
    EXPECT_EQ(fast->key, "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    EXPECT_EQ(fast->tint, (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(fast->mood, Mood::Angry);
    ASSERT_EQ(fast->phrases.size(), 2u);
    EXPECT_EQ(fast->phrases[1].text, "привет");
    EXPECT_EQ(fast->phrases[1].weight, 1);
    ASSERT_NE(fast->next, nullptr);
    // Following the cycle returns to the same object and not to a second copy. A loader that made
    // an asset known only after finishing all its fields would never come to an end here.
    EXPECT_EQ(fast->next->next, fast);
    ASSERT_NE(fast->spawn, nullptr);
    EXPECT_EQ(fast->spawn->TemplateName(), "Crate");

    // The wired listeners fire.
    auto* button = s.FindObject("/Button")->GetComponent<Trigger>();
    // One event drives listeners on two objects: it raises the counter on Target and deactivates
    // Box.
    button->onFire.Invoke();
    EXPECT_EQ(counter->total, 11);
    EXPECT_FALSE(box->ActiveSelf());
    button->onAmount.Invoke(5);
    // The listener has no fixed argument here, so the 5 passed by the event is added to 11.
    EXPECT_EQ(counter->total, 16);
    button->onText.Invoke("hey");
    EXPECT_EQ(counter->lastText, "hey");

    // A listener whose target is destroyed is skipped.
    Destroy(*target);
    // Destruction takes effect at the end of this frame. From here on, target and counter are gone
    // and must not be used.
    t.Step();
    button->onFire.Invoke();
    // The listeners bound to Target have dropped out, and one bound to an object that still exists
    // remains.
    EXPECT_EQ(button->onFire.ListenerCount(), 1u);
}

TEST(ContentLoading, DataAssetsLiveForTheRun) {
    TestScene t;
    ASSERT_EQ(t.Load("Wired"), std::nullopt);
    Tuning* fast = dynamic_cast<Tuning*>(t.GetScene().FindObject("/Target")->GetComponent<Counter>()->tuning);
    // Changes the loaded asset only; its file still says 9.5. Reading 42 after the reload shows
    // that the scene's objects were rebuilt while the asset was neither read again nor replaced.
    fast->speed = 42;
    ASSERT_EQ(t.Load("Wired"), std::nullopt);
    EXPECT_EQ(dynamic_cast<Tuning*>(t.GetScene().FindObject("/Target")->GetComponent<Counter>()->tuning)->speed, 42.0f);
}

TEST(ContentLoading, EveryCopyOfATemplateRefersToItsOwnObjects) {
    // In these paths "." is the root of the copy and "./Child" its child, so the same text must
    // lead to different objects in each copy. Only A overrides total, to 5; B and the copy made at
    // run time start from 0.
    Content content(
        Content::Files{{"templates/Pair.json", R"({ "name": "Pair", "tag": "Player", "layer": "Ground",
              "components": [ { "type": "Counter", "recorder": "./Child:Recorder" },
                              { "type": "Trigger", "onFire": [ { "target": "./Child:Counter", "call": "Add" } ],
                                                   "onAmount": [ { "target": ".:Counter", "call": "AddAmount" } ] } ],
              "children": [ { "name": "Child", "active": false, "position": [0, 2, 0],
                              "components": [ { "type": "Counter", "buddy": "." }, { "type": "Recorder", "enabled": false } ] } ] })"},
                       {"scenes/S.json", SceneFile(R"({ "template": "Pair", "name": "A", "overrides": { ".:Counter": { "total": 5 } } },
                                       { "template": "Pair", "name": "B" })")}});
    TestScene t({.assetsDir = content.dir.Path().string()});
    ASSERT_EQ(t.Load("S"), std::nullopt);
    Scene& s = t.GetScene();
    // The third copy is made in code, to show that it is wired in the same way as the two loaded
    // from the scene file.
    SceneObject& made = s.Instantiate(t.GetEngine().Content().Template("Pair"), Vec3(1, 0, 0), IdentityQuat());
    const std::pair<SceneObject*, int> copies[] = {{s.FindObject("/A"), 5}, {s.FindObject("/B"), 0}, {&made, 0}};
    for (const auto& [root, total] : copies) {
        SCOPED_TRACE(root->Name());
        SceneObject* child = root->FindChild("Child");
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(root->Tag(), "Player");
        EXPECT_EQ(root->Layer(), 1);
        // The child is inactive, yet its references are filled, and the second loop shows that its
        // counter still receives listener calls.
        EXPECT_FALSE(child->ActiveSelf());
        EXPECT_EQ(child->LocalPosition(), Vec3(0, 2, 0));
        EXPECT_FALSE(child->GetComponent<Recorder>()->Enabled());
        EXPECT_EQ(root->GetComponent<Counter>()->total, total);
        EXPECT_EQ(root->GetComponent<Counter>()->recorder.Get(), child->GetComponent<Recorder>());
        EXPECT_EQ(child->GetComponent<Counter>()->buddy.Get(), root);
        // All copies fire in this loop, and the totals are checked only in the next one. If the
        // copies shared a target, one child would end at 3 and the others at 0, which a check made
        // right after each call could miss.
        root->GetComponent<Trigger>()->onFire.Invoke();
        root->GetComponent<Trigger>()->onAmount.Invoke(3);
    }
    // Each copy's listeners called that copy's counters, once each.
    for (const auto& [root, total] : copies) {
        SCOPED_TRACE(root->Name());
        EXPECT_EQ(root->FindChild("Child")->GetComponent<Counter>()->total, 1);
        // A ends at 5 + 3 = 8 and the other two at 0 + 3 = 3.
        EXPECT_EQ(root->GetComponent<Counter>()->total, total + 3);
    }
}

TEST(ContentLoading, SettingsAreOverriddenByTheEnvironment) {
    // The name is put in capitals after a fixed prefix; a dot becomes an underscore, and a capital
    // inside a word gets an underscore before it, so "publicKey" turns into PUBLIC_KEY.
    EXPECT_EQ(ContentLibrary::SettingVariable("leaderboard.publicKey"), "ROLLKEY_LEADERBOARD_PUBLIC_KEY");
    EXPECT_EQ(ContentLibrary::SettingVariable("ads.gameId"), "ROLLKEY_ADS_GAME_ID");
    TestScene t;
    EXPECT_EQ(t.GetEngine().Content().Setting("leaderboard.baseAddress"), "http://127.0.0.1:8787");
    // Set after the engine has already answered from the file, so the variable has to be looked up
    // on each call and not just once at startup.
    setenv("ROLLKEY_LEADERBOARD_BASE_ADDRESS", "http://board.example:9000", 1);
    EXPECT_EQ(t.GetEngine().Content().Setting("leaderboard.baseAddress"), "http://board.example:9000");
    // The environment belongs to the whole process, so a variable left set would change what later
    // tests in the same run read.
    unsetenv("ROLLKEY_LEADERBOARD_BASE_ADDRESS");
    // A setting found in neither place gives an empty result, not an empty text, so callers can
    // tell the two apart.
    EXPECT_EQ(t.GetEngine().Content().Setting("no.such"), std::nullopt);
}

} // namespace
} // namespace rk::test

namespace rk::test {
namespace {

TEST(ContentLoading, AClassMayBeRegisteredUnderAnotherContentName) {
    // A registry of its own keeps the extra name away from the one the engine uses.
    TypeRegistry registry;
    registry.Component<Counter>("Tally");
    ASSERT_NE(registry.Find("Tally"), nullptr);
    // The given name takes the place of the class's own, which is not kept as a second key. Lookup
    // by C++ type still works and reports the content name.
    EXPECT_EQ(registry.Find("Counter"), nullptr);
    EXPECT_NE(registry.Find("Tally")->FindField("total"), nullptr);
    EXPECT_EQ(registry.Find(std::type_index(typeid(Counter)))->name, "Tally");
}

} // namespace
} // namespace rk::test
