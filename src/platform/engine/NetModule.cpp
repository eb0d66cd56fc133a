/*
 * Runs the HTTP client and, when a base address is configured, the leaderboard client that sends
 * through it, pumping both at the start of a frame.
 */
#include "platform/engine/NetModule.h"

#include "platform/core/Log.h"
#include "platform/data/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LeaderboardClient.h"

namespace rk {

NetModule::NetModule() : http_(std::make_unique<HttpClient>()) {}

NetModule::~NetModule() {
    // The leaderboard client goes first: it holds requests of the HTTP client.
    leaderboard_.reset();
    http_.reset();
}

void NetModule::OnAttach(Engine& engine) {
    const std::string base = engine.Content().Setting("leaderboard.baseAddress").value_or("");
    // A missing setting and an empty one both leave leaderboard_ null, which BeginFrame checks.
    if (base.empty()) {
        Log::Info("leaderboard: no base address configured (" + ContentLibrary::SettingVariable("leaderboard.baseAddress") +
                  "); the online board is off");
        return;
    }
    leaderboard_ = std::make_unique<LeaderboardClient>(*http_, base, &engine.Prefs());
    leaderboard_->Start();
}

void NetModule::BeginFrame(Engine& engine) {
    http_->Pump();
    // Unscaled time keeps the board going while the game's time scale is 0.
    if (leaderboard_) leaderboard_->Pump(engine.GetTime().UnscaledDeltaTime());
}

} // namespace rk
