#include "platform/engine/Engine.h"

#include "platform/data/ContentError.h"
#include "platform/data/ContentLibrary.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/tween/TweenManager.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace rk {

Engine::Engine(EngineConfig config, const TypeRegistry& types) : config_(std::move(config)), types_(types), random_(config_.seed) {
    prefs_ = config_.dataDir.empty() ? PrefsStore::InMemory()
                                     : PrefsStore::Open((std::filesystem::path(config_.dataDir) / "prefs.sqlite").string());
    tweens_ = std::make_unique<TweenManager>();
    content_ = std::make_unique<ContentLibrary>(config_.assetsDir, types_);
    // Tweens run on game time unless the content's settings ask for real time.
    if (content_->Setting("tweens.clock") == "real") tweens_->SetDefaultClock(TweenClock::Real);
    if (std::filesystem::exists(std::filesystem::path(config_.assetsDir) / "scenes.json"))
        scenes_ = std::make_unique<SceneLoader>(*this, *content_);
    scene_ = MakeScene("Untitled", -1);
}

Engine::~Engine() {
    // The scene goes first, while every service its components may call in OnDestroy exists.
    if (scene_) {
        for (auto& m : modules_) m->OnSceneUnloading(*scene_);
        scene_->Unload();
        scene_.reset();
    }
    tweens_.reset();
    // Last added first: a module may depend on those added before it (the interface on the
    // renderer's GL context, the renderer on the window).
    while (!modules_.empty()) modules_.pop_back();
}

EngineModule& Engine::AddModule(std::unique_ptr<EngineModule> module) {
    modules_.push_back(std::move(module));
    EngineModule& m = *modules_.back();
    moduleCache_.clear();
    m.OnAttach(*this);
    if (scene_) m.OnSceneCreated(*scene_);
    return m;
}

std::unique_ptr<Scene> Engine::MakeScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex, static_cast<Services&>(*this));
    for (auto& m : modules_) m->OnSceneCreated(*scene);
    return scene;
}

void Engine::ReplaceScene(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<SceneObject>> roots) {
    if (scene_) {
        for (auto& m : modules_) m->OnSceneUnloading(*scene_);
        scene_->Unload();
    }
    // The new scene is active before its creation calls, so they see it as the active scene.
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(scene);
    old.reset();
    // The old scene wrote what it had to in its unload; the new one reads from its creation on.
    if (playerStore_) prefs_ = std::move(playerStore_);
    if (nextSceneStore_) {
        playerStore_ = std::move(prefs_);
        prefs_ = std::move(nextSceneStore_);
    }
    // Every scene starts from the same random sequence, a running clock and a fresh physics
    // step, however it was reached: a run recorded from a level's first frame then replays
    // exactly, whether the level was loaded from the map, reloaded or started on its own.
    random_.Seed(config_.seed);
    time_.SetTimeScale(1);
    time_.RestartPhysicsClock();
    scene_->AttachAll(std::move(roots));
}

void Engine::SwitchScene(std::string name, int buildIndex, std::vector<std::unique_ptr<SceneObject>> roots) {
    if (scene_) {
        for (auto& m : modules_) m->OnSceneUnloading(*scene_);
        scene_->Unload();
        scene_.reset();
    }
    ReplaceScene(MakeScene(std::move(name), buildIndex), std::move(roots));
}

void Engine::SceneBuilt(const std::vector<std::unique_ptr<SceneObject>>& roots) {
    for (auto& m : modules_) m->OnSceneBuilt(roots);
}

std::string Engine::StoreSnapshot() const { return prefs_->Snapshot(); }

std::optional<std::string> Engine::PlayNextSceneOnStore(std::string_view snapshot) {
    std::string error;
    std::unique_ptr<PrefsStore> store = PrefsStore::InMemoryFrom(snapshot, error);
    if (!store) return error;
    nextSceneStore_ = std::move(store);
    return std::nullopt;
}

Scene& Engine::NewEmptyScene(std::string name) {
    ReplaceScene(MakeScene(std::move(name), -1), {});
    return *scene_;
}

SceneLoader& Engine::Scenes() {
    if (!scenes_) throw ContentError(content_->DisplayPath("scenes.json") + " does not exist");
    return *scenes_;
}

namespace {
template <class T>
T& Offered(T* service, const char* what) {
    assert(service && "a component asked for a service no module of the engine offers (see AddHeadlessModules)");
    if (!service) {
        std::fprintf(stderr, "rollkey: the engine has no %s: build it through the platform set-up (AddHeadlessModules)\n", what);
        std::abort();
    }
    return *service;
}
} // namespace

Input& Engine::GetInput() { return Offered(provided_.input, "input"); }

Mixer& Engine::GetMixer() { return Offered(provided_.mixer, "mixer"); }

GraphicsSettings& Engine::Graphics() { return Offered(provided_.graphics, "graphics settings"); }

void Engine::RunFrame(float realSeconds) {
    // A held frame passes no game time: its scale is 0 for this frame only, and the value the
    // game set (or a pause menu writes every frame) is back before any of the game runs.
    if (gameHeld_) {
        const float scale = time_.TimeScale();
        time_.SetTimeScale(0);
        time_.BeginFrame(realSeconds);
        time_.SetTimeScale(scale);
    } else {
        time_.BeginFrame(realSeconds);
    }
    for (auto& m : modules_) m->BeginFrame(*this);

    scene_->RunStarts();
    while (time_.PhysicsStepDue()) {
        time_.BeginPhysicsStep();
        scene_->RunPhysicsStep(Time::kFixedDeltaTime);
        time_.EndPhysicsStep();
    }
    scene_->RunAfterPhysicsSteps();
    scene_->RunFrame();
    tweens_->Advance(time_.DeltaTime(), time_.UnscaledDeltaTime());
    scene_->RunLateFrame();

    for (auto& m : modules_) m->Render(*this);
    scene_->RunEndOfFrame();
    if (scenes_) scenes_->EndOfFrame();
    for (auto& m : modules_) m->EndFrame(*this);
    prefs_->RetryPending();
}

} // namespace rk
