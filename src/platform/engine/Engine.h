#pragma once

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineModule.h"
#include "platform/scenes/SceneLoader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rk {

class ContentLibrary;
class PrefsStore;
class TweenManager;
class TypeRegistry;

/// How an Engine is set up.
struct EngineConfig {
    /// Content folder (scenes/, templates/, data/, scenes.json, layers.json, settings.json).
    std::string assetsDir = "assets";
    /// Folder of the preference store; "" keeps the store in memory (tests).
    std::string dataDir;
    /// Seed of the engine's random numbers.
    std::uint32_t seed = 1;
    /// No window, no audio device.
    bool headless = true;
};

/// The engine: its services (time, random numbers, the preference store, tweens, content,
/// scene loading, modules) and the frame loop, in this order each frame:
///  1. modules sample input;  2. OnStart of components not started yet;
///  3. physics steps for each whole 0.02 s of game time (OnPhysicsStep, simulation, notices);
///  4. OnFrame, then due routine waits;  5. tweens;  6. OnLateFrame;
///  7. render, end-of-frame routine waits, deferred destroys, scene switches.
class Engine : public SceneHost {
public:
    /// Builds the engine; `types` must outlive it (the game registers its classes there).
    Engine(EngineConfig config, const TypeRegistry& types);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& Config() const { return config_; }
    Time& GetTime() { return time_; }
    Random& GetRandom() { return random_; }
    PrefsStore& Prefs() { return *prefs_; }
    TweenManager& Tweens() { return *tweens_; }
    ContentLibrary& Content() { return *content_; }
    /// The scene list and switching; throws ContentError when the content has no scenes.json.
    SceneLoader& Scenes();
    const TypeRegistry& Types() const { return types_; }

    /// The scene being played (an empty one until a scene is loaded).
    Scene& ActiveScene() override { return *scene_; }
    /// Replaces the active scene by an empty one built in code (tests, tools).
    Scene& NewEmptyScene(std::string name = "Untitled");

    /// Adds a module; it stays until the engine ends.
    EngineModule& AddModule(std::unique_ptr<EngineModule> module);
    template <class T>
    T* GetModule() const {
        for (const auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    /// Runs one frame of `realSeconds` of real time.
    void RunFrame(float realSeconds);
    /// Asks the windowed loop to stop after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// Engine side of scene switching (SceneLoader): makes a scene with this engine's
    /// services and systems, and replaces the active one.
    std::unique_ptr<Scene> MakeScene(std::string name, int buildIndex) override;
    void ReplaceScene(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<SceneObject>> roots) override;

    /// Set by the game once the scene's level has been completed (reported by headless runs).
    void SetLevelCompleted(bool completed) { levelCompleted_ = completed; }
    bool LevelCompleted() const { return levelCompleted_; }

private:
    EngineConfig config_;
    const TypeRegistry& types_;
    Time time_;
    Random random_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<SceneLoader> scenes_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unique_ptr<Scene> scene_;
    bool quitRequested_ = false;
    bool levelCompleted_ = false;
};

} // namespace rk
