#pragma once

#include "platform/ads/AdsService.h"
#include "platform/core/Component.h"

#include <string>

namespace rk {

template <class T>
class TypeBuilder;

/// The interstitial placement: the market asks it after every purchase, and it shows an
/// advertisement with probability `chanse`, drawn from the engine's seeded random numbers.
/// It pays nothing and only logs what the service reports.
class SkippedAndroid : public Component, public IAdsLoadListener, public IAdsShowListener {
public:
    std::string androidId{kInterstitialPlacement}; ///< the placement
    float chanse = 0; ///< authored: probability (0..1) that ShowAd shows

    /// Loads the first advertisement.
    void OnCreate() override;

    /// Asks the service for an advertisement (and records that it asked).
    void LoadAd();
    /// Draws a number in [0, 1]; at most `chanse`, shows an advertisement.
    void ShowAd();

    /// True while a load has been asked for since the last show.
    bool Loaded() const { return loaded_; }

    void OnAdsAdLoaded(const std::string& placementId) override;
    void OnAdsFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) override;
    void OnAdsShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) override;
    void OnAdsShowStart(const std::string& placementId) override;
    void OnAdsShowClick(const std::string& placementId) override;
    void OnAdsShowComplete(const std::string& placementId, AdsCompletionState state) override;

    static void Describe(TypeBuilder<SkippedAndroid>& t);

private:
    bool loaded_ = false;
};

} // namespace rk
