/*
 * Shows an advertisement on a random share of the calls to ShowAd. A load is requested at creation
 * and the flag loaded_ remembers it until a show uses it up; a show without one makes its own
 * request first. The service's answers change no state here.
 */
#include "lives/SkippedAndroid.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void SkippedAndroid::Describe(TypeBuilder<SkippedAndroid>& t) {
    t.Field("androidId", &SkippedAndroid::androidId)
        .Field("chanse", &SkippedAndroid::chanse)
        .Method("LoadAd", &SkippedAndroid::LoadAd)
        .Method("ShowAd", &SkippedAndroid::ShowAd);
}

void SkippedAndroid::OnCreate() { LoadAd(); }

void SkippedAndroid::LoadAd() {
    Log::Info("Loading id: " + androidId);
    if (AdsService* ads = GetServices().Ads()) ads->Load(androidId, this);
    loaded_ = true;
}

void SkippedAndroid::ShowAd() {
    // With chanse 0.25 a draw of 0.2 shows and 0.3 does not. A refused draw returns before loaded_
    // is touched, so the earlier request still serves the next call.
    if (GetServices().GetRandom().Value() > chanse) return;
    if (!loaded_) LoadAd();
    loaded_ = false;
    Log::Info("Showing id: " + androidId);
    if (AdsService* ads = GetServices().Ads()) ads->Show(androidId, this);
}

void SkippedAndroid::OnAdsAdLoaded(const std::string&) {}

void SkippedAndroid::OnAdsFailedToLoad(const std::string&, AdsLoadError, const std::string&) { Log::Info("FailedToLoad"); }

void SkippedAndroid::OnAdsShowFailure(const std::string&, AdsShowError, const std::string&) { Log::Info("ShowFailure"); }

void SkippedAndroid::OnAdsShowStart(const std::string&) { Log::Info("Started"); }

void SkippedAndroid::OnAdsShowClick(const std::string&) { Log::Info("ShowClick"); }

void SkippedAndroid::OnAdsShowComplete(const std::string&, AdsCompletionState) {}

} // namespace rk
