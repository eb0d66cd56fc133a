#pragma once

#include <cstdint>

namespace rk {

class AdsService;
class ContentLibrary;
class GraphicsSettings;
class Input;
class LeaderboardClient;
class Mixer;
class PrefsStore;
class Random;
class SceneLoader;
class Time;
class TweenManager;

/// The one route from a component to the engine that runs its scene: each scene holds the
/// services of its engine, so two engines in one process never share state. Every service is
/// there for the engine's whole life; the few that a run may lack say so (a pointer).
/// Game code reaches the preference store through SaveSystem, never through Prefs().
class Services {
public:
    virtual ~Services() = default;

    /// Game time, the time scale and the physics clock.
    virtual Time& GetTime() = 0;
    /// The engine's seeded random numbers.
    virtual Random& GetRandom() = 0;
    /// The seed the engine was started with (for components that seed their own generator).
    virtual std::uint32_t Seed() const = 0;
    /// The player's input of the current frame.
    virtual Input& GetInput() = 0;
    /// The preference store; game code goes through SaveSystem.
    virtual PrefsStore& Prefs() = 0;
    /// The engine's tweens.
    virtual TweenManager& Tweens() = 0;
    /// The scene list and scene switching; throws ContentError when the content has no scenes.json.
    virtual SceneLoader& Scenes() = 0;
    /// The content the scenes are read from.
    virtual ContentLibrary& Content() = 0;
    /// The mixer every sound plays into.
    virtual Mixer& GetMixer() = 0;
    /// Quality levels, frame-rate cap and the renderer's switches.
    virtual GraphicsSettings& Graphics() = 0;
    /// The online leaderboard, or nullptr when the run has none (no base address, headless).
    virtual LeaderboardClient* Leaderboard() = 0;
    /// The advertising network, or nullptr when the run has none (placements then skip).
    virtual AdsService* Ads() = 0;
    /// Asks the windowed loop to stop after this frame.
    virtual void RequestQuit() = 0;
};

} // namespace rk
