/*
 * Requests and shows advertisements for one placement and pays when the service reports the end of
 * a show. Both public show methods go through Show, which notes the kind of payment in reverdType;
 * OnAdsShowComplete reads it back later to choose between hearts and coins. Without an advertising
 * service the requests are logged and the flags change, but no show starts.
 */
#include "lives/InterstitialAndroid.h"

#include "economy/Wallet.h"
#include "lives/Heards.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void InterstitialAndroid::Describe(TypeBuilder<InterstitialAndroid>& t) {
    t.Field("androidId", &InterstitialAndroid::androidId)
        .Field("reverd", &InterstitialAndroid::reverd)
        .Field("oneView", &InterstitialAndroid::oneView)
        .Field("autoLoad", &InterstitialAndroid::autoLoad)
        .Method("LoadAd", &InterstitialAndroid::LoadAd)
        .Method("ShowAd", &InterstitialAndroid::ShowAd)
        .Method("ShowAdHeards", &InterstitialAndroid::ShowAdHeards);
}

void InterstitialAndroid::OnCreate() { LoadAd(); }

void InterstitialAndroid::LoadAd() {
    Log::Info("Loading id: " + androidId);
    if (AdsService* ads = GetServices().Ads()) ads->Load(androidId, this);
    // Marks the request, not the arrival: it is set before the service has answered, and also when
    // there is no service.
    loaded_ = true;
}

void InterstitialAndroid::ShowAd() { Show(ReverdType::Coins); }

void InterstitialAndroid::ShowAdHeards() { Show(ReverdType::Heards); }

void InterstitialAndroid::Show(ReverdType reward) {
    // A show right after its own load request reaches the service before the advertisement is
    // there; the service then answers with a show failure, which is only logged.
    if (!loaded_) LoadAd();
    // Each show uses up one request, so the next show without a LoadAd in between asks for a new
    // one.
    loaded_ = false;
    // Set before the service is called, because the completion callback relies on it to know what
    // to pay.
    reverdType = reward;
    Log::Info("Showing id: " + androidId);
    if (AdsService* ads = GetServices().Ads()) ads->Show(androidId, this);
}

void InterstitialAndroid::OnAdsAdLoaded(const std::string&) {}

void InterstitialAndroid::OnAdsFailedToLoad(const std::string&, AdsLoadError, const std::string&) { Log::Info("FailedToLoad"); }

void InterstitialAndroid::OnAdsShowFailure(const std::string&, AdsShowError, const std::string&) { Log::Info("ShowFailure"); }

void InterstitialAndroid::OnAdsShowStart(const std::string&) { Log::Info("Started"); }

void InterstitialAndroid::OnAdsShowClick(const std::string&) { Log::Info("ShowClick"); }

void InterstitialAndroid::OnAdsShowComplete(const std::string&, AdsCompletionState) {
    if (reverdType == ReverdType::Heards) {
        // The hearts bar is inactive while its refill dialog is open, so a search of active
        // objects alone would miss it.
        if (Heards* heards = GetScene().Find<Heards>(FindInactive::Yes)) {
            // The count is filled first, so that the full stock is what gets saved when AdsShowed
            // hides the bar.
            heards->ResetCoins();
            heards->AdsShowed();
        }
        // oneView and autoLoad therefore apply to coin payments only; after a hearts payment the
        // next show makes its own load request.
        return;
    }
    Wallet* wallet = GetScene().Find<Wallet>();
    if (!wallet) return;
    wallet->IncreaseCoins(reverd);
    if (oneView) Owner().SetActive(false);
    if (autoLoad) LoadAd();
}

} // namespace rk
