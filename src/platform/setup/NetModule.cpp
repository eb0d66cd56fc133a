#include "platform/setup/NetModule.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/data/ContentLibrary.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LeaderboardClient.h"

#include <chrono>

namespace rk {

NetModule::NetModule() : http_(std::make_unique<HttpClient>()) {}

NetModule::~NetModule() {
    // The leaderboard client goes first: it holds requests of the HTTP client.
    leaderboard_.reset();
    http_.reset();
}

void NetModule::OnAttach(ModuleHost& host) {
    const std::string base = host.Content().Setting("leaderboard.baseAddress").value_or("");
    if (base.empty()) {
        Log::Info("leaderboard: no base address configured (" + ContentLibrary::SettingVariable("leaderboard.baseAddress") +
                  "); the online board is off");
        return;
    }
    leaderboard_ = std::make_unique<LeaderboardClient>(*http_, base, &host.GetServices().Prefs());
    leaderboard_->Start();
    host.OfferLeaderboard(leaderboard_.get());
}

void NetModule::BeginFrame(ModuleHost&) {
    http_->Pump();
    // The client's retries count the wall clock: a headless run's frames take no real time,
    // and a frame's game time may be scaled or capped.
    const auto now = std::chrono::steady_clock::now();
    const double real = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count() : 0.0;
    lastFrame_ = now;
    if (leaderboard_) leaderboard_->Pump(real);
}

} // namespace rk
