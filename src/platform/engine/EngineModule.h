#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class AdsService;
class ContentLibrary;
class GraphicsSettings;
class Input;
class LeaderboardClient;
class Mixer;
class Scene;
class SceneObject;
class Services;
class Time;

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

/// What a module reaches of the engine that runs it: its configuration, content, clock, the
/// scene being played and the services its scenes' components see. A module reaches its
/// sibling modules only through what the platform assembly wires or these services.
class ModuleHost {
public:
    virtual ~ModuleHost() = default;
    virtual const EngineConfig& Config() const = 0;
    virtual ContentLibrary& Content() = 0;
    virtual Time& GetTime() = 0;
    /// The scene being played.
    virtual Scene& ActiveScene() = 0;
    virtual Services& GetServices() = 0;
    /// Asks the windowed loop to stop after this frame.
    virtual void RequestQuit() = 0;

    // A module offers the service it provides to the engine's scenes, from its OnAttach; it
    // must outlive the engine's scenes (modules end after them).
    virtual void OfferInput(Input& input) = 0;
    virtual void OfferMixer(Mixer& mixer) = 0;
    virtual void OfferGraphics(GraphicsSettings& graphics) = 0;
    /// nullptr: the run has no online leaderboard.
    virtual void OfferLeaderboard(LeaderboardClient* leaderboard) = 0;
    /// nullptr: the run has no advertising.
    virtual void OfferAds(AdsService* ads) = 0;

    /// Holds the game (or lets it go) from the next frame on, while something covers it (an
    /// advertisement): held frames run with no game time passing (real time goes on, and the
    /// time scale keeps its value) and the input module gives them only the pointer, for the
    /// interface on top; the game's keys and axes read idle.
    virtual void SetGameHeld(bool held) = 0;
    /// True while the game is held (see SetGameHeld).
    virtual bool GameHeld() const = 0;

    /// Every value of the preference store, as text that PlayNextSceneOnStore takes back.
    virtual std::string StoreSnapshot() const = 0;
    /// The next scene that loads plays on a store of its own, in memory, holding `snapshot`
    /// (what StoreSnapshot gave); the scene after it is back on the player's store. Nothing
    /// that scene writes reaches the player's data. The message when `snapshot` is not one.
    virtual std::optional<std::string> PlayNextSceneOnStore(std::string_view snapshot) = 0;
};

/// A service that joins the engine's frame (input, window and renderer, audio, network).
/// Modules are called in the order they were added; each hook has an empty default.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Once, when added to the engine.
    virtual void OnAttach(ModuleHost& host) { (void)host; }
    /// Step 1 of every frame: sample input, pump the network.
    virtual void BeginFrame(ModuleHost& host) { (void)host; }
    /// A new scene was made (before any of its objects exist): add its scene systems.
    virtual void OnSceneCreated(Scene& scene) { (void)scene; }
    /// The objects of a scene loaded over several frames are built, a frame before the switch
    /// to it (not yet in any scene): a module may start preparing what they will need.
    virtual void OnSceneBuilt(const std::vector<std::unique_ptr<SceneObject>>& roots) { (void)roots; }
    /// A scene is about to be unloaded (its objects still exist).
    virtual void OnSceneUnloading(Scene& scene) { (void)scene; }
    /// Step 7: draw and present (windowed runs).
    virtual void Render(ModuleHost& host) { (void)host; }
    /// After the end-of-frame work of every frame.
    virtual void EndFrame(ModuleHost& host) { (void)host; }
};

} // namespace rk
