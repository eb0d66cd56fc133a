#pragma once

// The local advertising service on a real headless engine, with a listener that writes down
// every answer it hears, in order.

#include "platform/ads/AdsCard.h"
#include "platform/ads/AdsModule.h"
#include "platform/ads/AdsService.h"
#include "support/TestScene.h"

#include <string>
#include <vector>

namespace rk::test {

/// Hears every answer of the service and keeps one line per answer ("loaded Rewarded_Android").
class AnswerLog final : public IAdsInitializationListener, public IAdsLoadListener, public IAdsShowListener {
public:
    std::vector<std::string> lines;

    void OnInitializationComplete() override { lines.push_back("initialized"); }
    void OnInitializationFailed(AdsInitializationError, const std::string&) override { lines.push_back("initialization failed"); }
    void OnAdsAdLoaded(const std::string& id) override { lines.push_back("loaded " + id); }
    void OnAdsFailedToLoad(const std::string& id, AdsLoadError, const std::string&) override { lines.push_back("failed to load " + id); }
    void OnAdsShowFailure(const std::string& id, AdsShowError, const std::string&) override { lines.push_back("show failure " + id); }
    void OnAdsShowStart(const std::string& id) override { lines.push_back("start " + id); }
    void OnAdsShowClick(const std::string& id) override { lines.push_back("click " + id); }
    void OnAdsShowComplete(const std::string& id, AdsCompletionState state) override {
        lines.push_back(std::string(state == AdsCompletionState::Skipped         ? "skipped "
                                        : state == AdsCompletionState::Completed ? "completed "
                                                                                 : "ended ") +
                        id);
    }
    bool Heard(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
};

/// The engine's local advertising service.
inline LocalAdsService& LocalAds(TestScene& ts) { return ts.GetEngine().GetModule<AdsModule>()->Local(); }

/// Initialises the service and loads `placement`, running frames until both are answered.
inline void InitializeAndLoad(TestScene& ts, AnswerLog& log, const std::string& placement) {
    LocalAdsService& ads = LocalAds(ts);
    ads.Initialize("1234567", true, &log);
    ads.Load(placement, &log);
    ts.Advance(ads.Options().initializeSeconds + ads.Options().loadSeconds + 0.1f);
}

} // namespace rk::test
