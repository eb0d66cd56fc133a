#include "lives/AdsInitializer.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void AdsInitializer::Describe(TypeBuilder<AdsInitializer>& t) {
    t.Field("testMode", &AdsInitializer::testMode)
        .Field("audiDisable", &AdsInitializer::audiDisable)
        .Field("gameID", &AdsInitializer::gameID);
}

void AdsInitializer::OnCreate() {
    // The identifier and test mode are deployment settings, checked when the engine read them;
    // a scene may still author its own.
    const ContentLibrary& content = GetServices().Content();
    if (gameID.empty()) gameID = content.Setting("ads.gameId").value_or("");
    if (content.Setting("ads.testMode") == "true") testMode = true;
    if (AdsService* ads = GetServices().Ads()) ads->Initialize(gameID, testMode, this);
}

void AdsInitializer::OnStart() {
    if (audiDisable) Owner().SetActive(false);
}

void AdsInitializer::OnInitializationComplete() { Log::Info("Заебись!"); }

void AdsInitializer::OnInitializationFailed(AdsInitializationError, const std::string&) { Log::Info("Не заебись!"); }

} // namespace rk
