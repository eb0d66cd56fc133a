#pragma once

#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"

namespace rk {

/// The services of a scene run without an engine (benchmarks and tools that drive a scene's
/// steps themselves): its own game time and random numbers. Asking it for anything an engine
/// would provide is a set-up mistake and stops the program with a message saying so.
class BareServices final : public Services {
public:
    explicit BareServices(std::uint32_t seed = 1) : random_(seed), seed_(seed) {}

    Time& GetTime() override { return time_; }
    Random& GetRandom() override { return random_; }
    std::uint32_t Seed() const override { return seed_; }
    Input& GetInput() override;
    PrefsStore& Prefs() override;
    TweenManager& Tweens() override;
    SceneLoader& Scenes() override;
    ContentLibrary& Content() override;
    Mixer& GetMixer() override;
    GraphicsSettings& Graphics() override;
    LeaderboardClient* Leaderboard() override { return nullptr; }
    /// No advertising: a scene without an engine has nothing to show one over.
    AdsService* Ads() override { return nullptr; }
    void RequestQuit() override {}

private:
    Time time_;
    Random random_;
    std::uint32_t seed_;
};

} // namespace rk
