#include "platform/setup/NetModule.h"

#include "platform/core/Log.h"
#include "platform/data/ContentLibrary.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LeaderboardClient.h"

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

void NetModule::BeginFrame(ModuleHost& host) {
    http_->Pump();
    if (leaderboard_) leaderboard_->Pump(host.GetTime().UnscaledDeltaTime());
}

} // namespace rk
