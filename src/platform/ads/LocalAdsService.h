#pragma once

#include "platform/ads/AdsService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class AdsCard;
class ModuleHost;
class Scene;

/// Which operations of the local service fail on purpose, for trying the game's failure paths
/// (deployment setting ads.local.fail: a comma-separated list of "initialize", "load", "show").
struct AdsFailures {
    bool initialize = false;
    bool load = false;
    bool show = false;
};

/// How the local service behaves; every duration is in real time, so an advertisement runs its
/// course while the game is paused or slowed.
struct LocalAdsOptions {
    float initializeSeconds = 0.5f; ///< from Initialize to its answer
    float loadSeconds = 1.0f; ///< from a load (or the end of initialisation) to its answer
    float interstitialSeconds = 5; ///< countdown of an interstitial advertisement
    float interstitialSkipAfter = 2; ///< when an interstitial offers its skip control
    float rewardedSeconds = 8; ///< countdown of a rewarded one, which cannot be skipped
    float duckDecibels = -24; ///< the master volume's change while a card is up
    AdsFailures failures;
};

/// The advertising service of desktop runs and tests: it behaves as a network's would, with
/// house advertisements of our own. Initialisation and loads are answered after their delays;
/// a show puts an AdsCard over the active scene, holds the game (its time stands still and it
/// reads no input but the pointer, which the card takes) and ducks its audio, reports the
/// start, every click on the card, and the completion: Completed when the countdown ends,
/// Skipped when the player skips an interstitial first. A rewarded advertisement has no skip
/// control. A show of a placement with nothing loaded fails, as does a show while another
/// card is up. Unknown placements fail to load.
class LocalAdsService final : public AdsService {
public:
    explicit LocalAdsService(LocalAdsOptions options = {});
    ~LocalAdsService() override;

    void Initialize(const std::string& gameId, bool testMode, IAdsInitializationListener* listener) override;
    bool IsInitialized() const override { return init_ == InitState::Done; }
    void Load(const std::string& placementId, IAdsLoadListener* listener) override;
    void Show(const std::string& placementId, IAdsShowListener* listener) override;
    bool IsShowing() const override { return card_ != nullptr; }

    /// Which operations fail from now on (a show already up runs to its end).
    void SetFailures(AdsFailures failures) { options_.failures = failures; }
    const LocalAdsOptions& Options() const { return options_; }
    /// True once an advertisement of `placementId` is loaded and not yet shown.
    bool IsReady(const std::string& placementId) const;
    /// The card shown now, or nullptr.
    const AdsCard* Card() const { return card_.get(); }

    /// Engine side: the engine the cards hold and the scenes they go into.
    void Attach(ModuleHost& host) { host_ = &host; }
    /// Engine side, at the start of every frame: moves the delays and the card on by
    /// `realSeconds`, then delivers the answers that are due.
    void Advance(float realSeconds);
    /// Engine side: `scene` is going; a card on it ends as skipped (its listener still hears it).
    void SceneUnloading(Scene& scene);

private:
    enum class InitState { None, Running, Done, Failed };
    struct Answer {
        double due;
        std::function<void()> deliver;
    };
    struct Watched {
        IAdsShowListener* listener = nullptr;
        std::weak_ptr<const void> alive;
        bool Alive() const { return listener && !alive.expired(); }
    };

    void Later(float seconds, std::function<void()> deliver);
    void StartLoad(const std::string& placementId, IAdsLoadListener* listener, std::weak_ptr<const void> alive);
    void FailShow(const std::string& placementId, IAdsShowListener* listener, AdsShowError error, std::string message);
    void Finish(AdsCompletionState state);
    void Hold(bool held);

    LocalAdsOptions options_;
    ModuleHost* host_ = nullptr;
    double clock_ = 0;
    InitState init_ = InitState::None;
    std::vector<std::pair<IAdsInitializationListener*, std::weak_ptr<const void>>> initListeners_;
    std::vector<std::pair<std::string, std::pair<IAdsLoadListener*, std::weak_ptr<const void>>>> waitingLoads_;
    std::map<std::string, bool, std::less<>> ready_;
    std::vector<Answer> answers_;
    std::unique_ptr<AdsCard> card_;
    std::string cardPlacement_;
    Watched cardListener_;
    float cardElapsed_ = 0;
    float cardSeconds_ = 0;
    bool skipAsked_ = false;
    int shows_ = 0;
    float duckedFrom_ = 0;
    float duckedTo_ = 0;
    bool ducked_ = false;
};

/// Reads a comma-separated list of "initialize", "load" and "show"; the message naming the
/// unknown word otherwise.
std::optional<std::string> ParseAdsFailures(std::string_view text, AdsFailures& out);

} // namespace rk
