#pragma once

#include "lives/ReverdType.h"
#include "platform/ads/AdsService.h"
#include "platform/core/Component.h"

#include <string>

namespace rk {

template <class T>
class TypeBuilder;

/// The rewarded placement: shows an advertisement for coins (ShowAd) or for a full stock of
/// hearts (ShowAdHeards), both bound to interface buttons in scene data, and pays once the
/// service reports the advertisement ended, completed or skipped alike. A failed show pays
/// nothing. Pays only what the scene has a place for: no Wallet, no coins; no Heards, no hearts.
class InterstitialAndroid : public Component, public IAdsLoadListener, public IAdsShowListener {
public:
    std::string androidId{kRewardedPlacement}; ///< the placement
    ReverdType reverdType = ReverdType::Coins; ///< what the advertisement being shown pays; set by the show used
    int reverd = 50; ///< coins a coins advertisement pays
    bool oneView = true; ///< after paying coins, deactivate this object
    bool autoLoad = false; ///< after paying coins, load the next advertisement

    /// Loads the first advertisement.
    void OnCreate() override;

    /// Asks the service for an advertisement (and records that it asked).
    void LoadAd();
    /// Shows an advertisement that pays `reverd` coins.
    void ShowAd();
    /// Shows an advertisement that refills the hearts and closes the refill dialog.
    void ShowAdHeards();

    /// True while a load has been asked for since the last show.
    bool Loaded() const { return loaded_; }

    void OnAdsAdLoaded(const std::string& placementId) override;
    void OnAdsFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) override;
    void OnAdsShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) override;
    void OnAdsShowStart(const std::string& placementId) override;
    void OnAdsShowClick(const std::string& placementId) override;
    void OnAdsShowComplete(const std::string& placementId, AdsCompletionState state) override;

    static void Describe(TypeBuilder<InterstitialAndroid>& t);

private:
    void Show(ReverdType reward);

    bool loaded_ = false;
};

} // namespace rk
