#pragma once

#include "platform/ads/AdsSettings.h"
#include "platform/ads/LocalAdsService.h"
#include "platform/engine/EngineModule.h"

namespace rk {

/// The engine's advertising: the local service (house advertisements of our own) offered to the
/// scenes, configured by the deployment settings. Its delays and cards move on at the start of
/// every frame by the frame's real duration, and its answers reach the game there. Add it after
/// the interface module, so a press on a card's skip control is taken in the same frame.
class AdsModule : public EngineModule {
public:
    explicit AdsModule(LocalAdsOptions options = {});

    /// Reads the settings (throws ContentError on a bad one) and offers the service.
    void OnAttach(ModuleHost& host) override;
    /// Moves the service on by the frame's real time and delivers its due answers.
    void BeginFrame(ModuleHost& host) override;
    /// Ends a card shown over the scene that is going.
    void OnSceneUnloading(Scene& scene) override;

    LocalAdsService& Local() { return service_; }
    /// The settings read at attach.
    const AdsSettings& Settings() const { return settings_; }

private:
    LocalAdsService service_;
    AdsSettings settings_;
};

} // namespace rk
