#pragma once

#include "platform/ads/AdsService.h"
#include "platform/core/Component.h"

#include <string>

namespace rk {

template <class T>
class TypeBuilder;

/// Starts the advertising service once, at creation, and logs how that went. Its callbacks
/// arrive even after its object has been deactivated (which it does itself by default).
class AdsInitializer : public Component, public IAdsInitializationListener {
public:
    bool testMode = false; ///< authored: ask for test advertisements (so does the ads.testMode setting)
    bool audiDisable = true; ///< authored: deactivate this object before its first frame
    std::string gameID; ///< authored: seven digits; empty takes the ads.gameId setting

    /// Initialises the service with gameID and testMode.
    void OnCreate() override;
    /// Deactivates this object when audiDisable is set.
    void OnStart() override;

    void OnInitializationComplete() override;
    void OnInitializationFailed(AdsInitializationError error, const std::string& message) override;

    static void Describe(TypeBuilder<AdsInitializer>& t);
};

} // namespace rk
