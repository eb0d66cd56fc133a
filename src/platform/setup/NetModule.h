#pragma once

#include "platform/engine/EngineModule.h"

#include <chrono>
#include <memory>
#include <optional>

namespace rk {

class HttpClient;
class LeaderboardClient;

/// The engine's network service: one HTTP client pumped at the start of every frame on the main
/// thread, and the leaderboard client over it, configured by the deployment settings
/// (leaderboard.baseAddress). Without a base address the leaderboard is off: its client is
/// absent and the game's board views stay as they are.
class NetModule : public EngineModule {
public:
    NetModule();
    ~NetModule() override;

    void OnAttach(ModuleHost& host) override;
    void BeginFrame(ModuleHost& host) override;

    HttpClient& Http() { return *http_; }
    /// The leaderboard client, or nullptr when no base address is configured.
    LeaderboardClient* Leaderboard() { return leaderboard_.get(); }

private:
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<LeaderboardClient> leaderboard_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_; ///< wall clock of the last frame
};

} // namespace rk
