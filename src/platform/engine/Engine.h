#pragma once

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineModule.h"
#include "platform/scenes/SceneLoader.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace rk {

class ContentLibrary;
class PrefsStore;
class TweenManager;
class TypeRegistry;

/// The engine: its own services (time, random numbers, the preference store, tweens, content,
/// scene loading), the modules, and the frame loop, in this order each frame:
///  1. modules sample input;  2. OnStart of components not started yet;
///  3. physics steps for each whole 0.02 s of game time (OnPhysicsStep, simulation, notices);
///  4. OnFrame, then due routine waits;  5. tweens;  6. OnLateFrame;
///  7. render, end-of-frame routine waits, deferred destroys, scene switches.
/// Its scenes' components see it only as Services; its modules only as a ModuleHost.
class Engine final : public SceneHost, public ModuleHost, public Services {
public:
    /// Builds the engine; `types` must outlive it (the game registers its classes there).
    Engine(EngineConfig config, const TypeRegistry& types);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& Config() const override { return config_; }
    Time& GetTime() override { return time_; }
    Random& GetRandom() override { return random_; }
    std::uint32_t Seed() const override { return config_.seed; }
    PrefsStore& Prefs() override { return *prefs_; }
    TweenManager& Tweens() override { return *tweens_; }
    ContentLibrary& Content() override { return *content_; }
    SceneLoader& Scenes() override;
    Input& GetInput() override;
    Mixer& GetMixer() override;
    GraphicsSettings& Graphics() override;
    LeaderboardClient* Leaderboard() override { return provided_.leaderboard; }
    void OfferInput(Input& input) override { provided_.input = &input; }
    void OfferMixer(Mixer& mixer) override { provided_.mixer = &mixer; }
    void OfferGraphics(GraphicsSettings& graphics) override { provided_.graphics = &graphics; }
    void OfferLeaderboard(LeaderboardClient* leaderboard) override { provided_.leaderboard = leaderboard; }
    AdsService* Ads() override { return provided_.ads; }
    void OfferAds(AdsService* ads) override { provided_.ads = ads; }
    void SetGameHeld(bool held) override { gameHeld_ = held; }
    bool GameHeld() const override { return gameHeld_; }
    std::string StoreSnapshot() const override;
    std::optional<std::string> PlayNextSceneOnStore(std::string_view snapshot) override;
    Services& GetServices() override { return *this; }
    const TypeRegistry& Types() const { return types_; }

    /// The scene being played (an empty one until a scene is loaded; none while a switch makes
    /// the next one).
    Scene& ActiveScene() override {
        assert(scene_ && "the active scene asked for while a scene switch makes the next one");
        return *scene_;
    }
    /// Replaces the active scene by an empty one built in code (tests, tools).
    Scene& NewEmptyScene(std::string name = "Untitled");

    /// Adds a module; it stays until the engine ends.
    EngineModule& AddModule(std::unique_ptr<EngineModule> module);
    /// The module of type T (or derived), or nullptr; found once per type, then cached.
    template <class T>
    T* GetModule() const {
        const std::type_index key(typeid(T));
        for (const auto& [type, module] : moduleCache_)
            if (type == key) return static_cast<T*>(module);
        T* found = nullptr;
        for (const auto& m : modules_)
            if ((found = dynamic_cast<T*>(m.get()))) break;
        moduleCache_.emplace_back(key, found);
        return found;
    }

    /// Runs one frame of `realSeconds` of real time.
    void RunFrame(float realSeconds);
    /// Asks the windowed loop to stop after this frame.
    void RequestQuit() override { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// Makes a scene with this engine's services and systems, and replaces the active one by it.
    std::unique_ptr<Scene> MakeScene(std::string name, int buildIndex);
    void ReplaceScene(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<SceneObject>> roots);
    /// Engine side of scene switching (SceneLoader): the active scene unloads and goes first,
    /// then the new one is made, so its physics world and objects reuse the memory the old
    /// scene's gave back instead of fresh pages (the modules' OnSceneCreated runs with no
    /// active scene).
    void SwitchScene(std::string name, int buildIndex, std::vector<std::unique_ptr<SceneObject>> roots) override;
    void SceneBuilt(const std::vector<std::unique_ptr<SceneObject>>& roots) override;
    std::uint64_t FramesBegun() const override { return time_.FrameCount(); }

private:
    EngineConfig config_;
    const TypeRegistry& types_;
    Time time_;
    Random random_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<PrefsStore> nextSceneStore_; ///< the store the next scene plays on, when asked
    std::unique_ptr<PrefsStore> playerStore_; ///< the player's store, set aside while a scene plays on another
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<SceneLoader> scenes_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    // Cast to void*: T may be a second base of its module, so the pointer is T's own.
    mutable std::vector<std::pair<std::type_index, void*>> moduleCache_;
    /// The services the modules offered; asking for one no module offered is a set-up mistake
    /// (the leaderboard excepted: a run may have none).
    struct Provided {
        Input* input = nullptr;
        Mixer* mixer = nullptr;
        GraphicsSettings* graphics = nullptr;
        LeaderboardClient* leaderboard = nullptr;
        AdsService* ads = nullptr;
    } provided_;
    std::unique_ptr<Scene> scene_;
    bool quitRequested_ = false;
    bool gameHeld_ = false;
};

} // namespace rk
