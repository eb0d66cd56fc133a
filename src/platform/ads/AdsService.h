#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rk {

/// The placements the advertising service offers the game.
inline constexpr std::string_view kRewardedPlacement = "Rewarded_Android";
inline constexpr std::string_view kInterstitialPlacement = "Interstitial_Android";

/// Why initialisation failed.
enum class AdsInitializationError : int { Unknown = 0, InvalidArgument = 1, InternalError = 2 };
/// Why a load failed.
enum class AdsLoadError : int { Unknown = 0, NotInitialized = 1, InvalidArgument = 2, NoFill = 3, InternalError = 4 };
/// Why a show failed.
enum class AdsShowError : int { Unknown = 0, NotInitialized = 1, NotReady = 2, AlreadyShowing = 3, InvalidArgument = 4, InternalError = 5 };
/// How a shown advertisement ended.
enum class AdsCompletionState : int { Unknown = 0, Skipped = 1, Completed = 2 };

/// What every listener shares: a liveness token the service watches, so a listener destroyed
/// before its answer arrives (a scene unloaded meanwhile) is simply not called. A copy is a
/// new listener with a token of its own.
class AdsListener {
public:
    AdsListener() : alive_(std::make_shared<char>()) {}
    AdsListener(const AdsListener&) : AdsListener() {}
    AdsListener& operator=(const AdsListener&) { return *this; }

    /// Expires when this listener is destroyed.
    std::weak_ptr<const void> Liveness() const { return alive_; }

protected:
    ~AdsListener() = default;

private:
    std::shared_ptr<char> alive_;
};

/// Hears how initialisation ended: exactly one of the two, once per Initialize.
class IAdsInitializationListener : public AdsListener {
public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;

protected:
    ~IAdsInitializationListener() = default;
};

/// Hears how a load ended: exactly one of the two, once per Load.
class IAdsLoadListener : public AdsListener {
public:
    virtual void OnAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdsFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) = 0;

protected:
    ~IAdsLoadListener() = default;
};

/// Hears a show: either a failure alone, or a start, any number of clicks and one completion.
class IAdsShowListener : public AdsListener {
public:
    virtual void OnAdsShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) = 0;
    virtual void OnAdsShowStart(const std::string& placementId) = 0;
    virtual void OnAdsShowClick(const std::string& placementId) = 0;
    virtual void OnAdsShowComplete(const std::string& placementId, AdsCompletionState state) = 0;

protected:
    ~IAdsShowListener() = default;
};

/// The advertising network as the game sees it. Called on the main thread; every answer comes
/// later, on the main thread at the start of a frame, never from inside the call that asked,
/// so a listener may call the service again from its callback. A listener may be nullptr
/// (nobody hears the answer) and may be destroyed before its answer: it is then skipped.
class AdsService {
public:
    virtual ~AdsService() = default;

    /// Starts the service for the game `gameId` (seven digits); `testMode` asks for test
    /// advertisements. Loads asked for before initialisation completes wait for it.
    virtual void Initialize(const std::string& gameId, bool testMode, IAdsInitializationListener* listener) = 0;
    /// True once initialisation has completed.
    virtual bool IsInitialized() const = 0;
    /// Fetches an advertisement for `placementId`; every Load is answered once. A placement
    /// holds one advertisement: loading it again while one is ready keeps that one.
    virtual void Load(const std::string& placementId, IAdsLoadListener* listener) = 0;
    /// Shows the advertisement loaded for `placementId` over the game; a placement that has
    /// none loaded (its load not yet answered, or already shown) reports a show failure.
    virtual void Show(const std::string& placementId, IAdsShowListener* listener) = 0;
    /// True while an advertisement covers the game.
    virtual bool IsShowing() const = 0;
};

} // namespace rk
