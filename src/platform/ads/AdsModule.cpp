/*
 * Connects the local advertising service to the engine: attaching configures and offers it, the
 * start of a frame moves its clock, and a scene's unloading is passed on.
 */
#include "platform/ads/AdsModule.h"

#include "platform/core/Time.h"
#include "platform/data/ContentLibrary.h"

namespace rk {

AdsModule::AdsModule(LocalAdsOptions options) : service_(std::move(options)) {}

void AdsModule::OnAttach(ModuleHost& host) {
    settings_ = AdsSettings::Read(host.Content());
    AdsFailures failures = service_.Options().failures;
    // Merged with OR, so a failure asked for in the constructor's options stays on whatever the
    // settings say.
    failures.initialize |= settings_.failures.initialize;
    failures.load |= settings_.failures.load;
    failures.show |= settings_.failures.show;
    service_.SetFailures(failures);
    service_.Attach(host);
    host.OfferAds(&service_);
}

void AdsModule::BeginFrame(ModuleHost& host) { service_.Advance(host.GetTime().UnscaledDeltaTime()); }

void AdsModule::OnSceneUnloading(Scene& scene) { service_.SceneUnloading(scene); }

} // namespace rk
