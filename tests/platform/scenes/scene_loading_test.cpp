#include "support/TestScene.h"
#include "support/TestTypes.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/engine/Engine.h"
#include "platform/scenes/SceneLoader.h"

#include <gtest/gtest.h>

#include <thread>

namespace rk::test {
namespace {

TEST(SceneLoading, DirectLoadSwitchesAtTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(SceneLoader&)> load;
        std::string expected;
    };
    const Case cases[] = {
        {"by index", [](SceneLoader& l) { l.LoadScene(4); }, "Third"},
        {"by name", [](SceneLoader& l) { l.LoadScene("Fourth"); }, "Fourth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        RecorderLog() = &lines;
        TestScene t;
        ASSERT_EQ(t.Load("Lifecycle"), std::nullopt);
        for (Recorder* r : t.GetScene().FindAll<Recorder>(FindInactive::Yes)) r->recordFrames = false;
        t.Step();
        lines.clear();
        LogCapture log;
        c.load(t.GetEngine().Scenes());
        EXPECT_EQ(t.GetScene().Name(), "Lifecycle"); // nothing changes within the frame
        t.Step();
        EXPECT_EQ(t.GetScene().Name(), c.expected);
        // The log names the first frame of the new scene: the third of the run.
        EXPECT_TRUE(log.Contains("scene " + c.expected + " from frame 3 (switched in "))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(t.GetScene().BuildIndex(), t.GetEngine().Scenes().IndexOf(c.expected));
        EXPECT_NE(t.GetScene().FindObject("/" + c.expected), nullptr);
        // The whole old scene went: every enabled component was disabled, every created one destroyed.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(":Destroy"); }), 5);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(":Disable"); }), 4);
        RecorderLog() = nullptr;
    }
}

TEST(SceneLoading, AsynchronousLoadReportsProgressEveryFrameThenSwitches) {
    TestScene t;
    ASSERT_EQ(t.Load("Second"), std::nullopt);
    t.GetEngine().Scenes().SetObjectsPerFrame(100);
    auto load = t.GetEngine().Scenes().LoadSceneAsync("Big");
    std::vector<float> seen;
    int frames = 0;
    while (!load->IsDone() && frames < 100) {
        EXPECT_EQ(t.GetScene().Name(), "Second"); // the old scene plays on meanwhile
        t.Step();
        seen.push_back(load->Progress());
        ++frames;
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(load->Error(), std::nullopt);
    EXPECT_EQ(frames, 11); // 1 000 objects at 100 per frame, then the switch in a frame of its own
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_LT(seen[seen.size() - 2], 1.0f);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(t.GetScene().Name(), "Big");
    EXPECT_EQ(t.GetScene().RootCount(), 1000u);
}

// Lifecycle holds four top-level objects, the third with a child: five objects. A frame builds
// whole top-level objects until it has built its share, then the switch takes a frame of its own.
TEST(SceneLoading, AnAsynchronousLoadBuildsItsShareOfObjectsAFrame) {
    const struct {
        int perFrame;
        int frames;
    } cases[] = {{1, 5}, {2, 4}, {3, 3}, {5, 2}, {100, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perFrame);
        TestScene t;
        ASSERT_EQ(t.Load("Second"), std::nullopt);
        t.GetEngine().Scenes().SetObjectsPerFrame(c.perFrame);
        auto load = t.GetEngine().Scenes().LoadSceneAsync("Lifecycle");
        int frames = 0;
        while (!load->IsDone() && frames < 10) {
            t.Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(t.GetScene().Name(), "Lifecycle");
        EXPECT_EQ(t.GetScene().ObjectCount(), 5u);
    }
}

// What the modules hear of a switch: an asynchronous load shows them its built objects a frame
// ahead (to prepare for them); the old scene is gone before the new one is made; a direct load
// builds and switches in one go.
TEST(SceneLoading, ModulesHearOfTheBuiltObjectsAFrameAheadAndOfTheOldSceneFirst) {
    struct Listener : EngineModule {
        std::vector<std::string>* heard = nullptr;
        Engine* engine = nullptr;
        void OnSceneBuilt(const std::vector<std::unique_ptr<SceneObject>>& roots) override {
            heard->push_back("built " + std::to_string(roots.size()) + " during " + engine->ActiveScene().Name());
        }
        void OnSceneUnloading(Scene& scene) override { heard->push_back("unloading " + scene.Name()); }
        void OnSceneCreated(Scene& scene) override { heard->push_back("created " + scene.Name()); }
        void EndFrame(ModuleHost&) override { heard->push_back("frame"); }
    };
    std::vector<std::string> heard;
    TestScene t;
    ASSERT_EQ(t.Load("Second"), std::nullopt);
    auto listener = std::make_unique<Listener>();
    listener->heard = &heard;
    listener->engine = &t.GetEngine();
    t.GetEngine().AddModule(std::move(listener));
    heard.clear(); // what it heard of the scene it joined
    auto load = t.GetEngine().Scenes().LoadSceneAsync("Lifecycle");
    t.Step(3);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"built 4 during Second", "frame", "unloading Second", "created Lifecycle", "frame", "frame"}));
    heard.clear();
    t.GetEngine().Scenes().LoadScene("Third");
    t.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"unloading Lifecycle", "created Third", "frame"}));
}

// Start-up builds its first scene on a helper thread while the window opens, then switches.
TEST(SceneLoading, ASceneBuiltOnAnotherThreadSwitchesInAsALoadNowDoes) {
    TestScene t;
    ASSERT_EQ(t.Load("Second"), std::nullopt);
    SceneLoader& scenes = t.GetEngine().Scenes();
    SceneLoader::BuiltScene built;
    std::optional<std::string> error = "not run";
    std::thread([&] { error = scenes.Build("Big", built); }).join();
    ASSERT_EQ(error, std::nullopt);
    EXPECT_EQ(t.GetScene().Name(), "Second") << "building switches nothing";
    EXPECT_EQ(scenes.SwitchTo(built), std::nullopt);
    EXPECT_EQ(t.GetScene().Name(), "Big");
    EXPECT_EQ(t.GetScene().BuildIndex(), scenes.IndexOf("Big"));
    EXPECT_EQ(t.GetScene().RootCount(), 1000u);
    EXPECT_EQ(scenes.SwitchTo(built), "no scene was built") << "a build switches in once";

    SceneLoader::BuiltScene unknown;
    EXPECT_EQ(scenes.Build("Nowhere", unknown), "no scene named \"Nowhere\" in the scene list");
    EXPECT_EQ(scenes.SwitchTo(unknown), "no scene was built");
    EXPECT_EQ(t.GetScene().Name(), "Big");
}

TEST(SceneLoading, UnknownScenesChangeNothing) {
    LogCapture log;
    TestScene t;
    ASSERT_EQ(t.Load("Second"), std::nullopt);
    SceneLoader& scenes = t.GetEngine().Scenes();
    scenes.LoadScene(7);
    scenes.LoadScene("Nowhere");
    auto async = scenes.LoadSceneAsync(-1);
    t.Step(2);
    EXPECT_EQ(t.GetScene().Name(), "Second");
    EXPECT_TRUE(async->IsDone());
    EXPECT_EQ(async->Error(), "no scene at index -1 (the scene list has 7)");
    EXPECT_TRUE(log.Has("no scene at index 7 (the scene list has 7)"));
    EXPECT_TRUE(log.Has("no scene named \"Nowhere\" in the scene list"));
    EXPECT_EQ(t.Load("9"), "no scene at index 9 (the scene list has 7)");
}

TEST(SceneLoading, ARoutineWatchingALoadEndsWithItsScene) {
    struct Watcher : Component {
        std::shared_ptr<AsyncSceneLoad> load;
        std::vector<float>* progress = nullptr;
        TimedRoutine Watch() {
            load = GetServices().Scenes().LoadSceneAsync(6);
            while (!load->IsDone()) {
                progress->push_back(load->Progress());
                co_await NextFrame();
            }
            progress->push_back(-1); // never reached: the scene is gone once the load is done
        }
    };
    std::vector<float> progress;
    TestScene t;
    t.GetEngine().Scenes().SetObjectsPerFrame(250);
    auto& w = t.Create("Watcher").AddComponent<Watcher>();
    w.progress = &progress;
    w.StartRoutine(w.Watch());
    t.Step(10);
    EXPECT_EQ(t.GetScene().Name(), "Big");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), -1.0f), 0);
}

} // namespace
} // namespace rk::test
