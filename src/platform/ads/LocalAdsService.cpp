/*
 * Runs house advertisements on a clock of its own that moves only in Advance. Initialize, Load and
 * Show never call a listener directly: they queue an answer through Later, and Advance delivers
 * those that are due. A finished load marks its placement ready, Show uses that up and raises a
 * card, and Finish takes the card down after the countdown, a skip or a scene unload. An answer is
 * dropped when its listener's liveness token has expired by then.
 */
#include "platform/ads/LocalAdsService.h"

#include "platform/ads/AdsCard.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/data/ContentLibrary.h"
#include "platform/engine/EngineModule.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace rk {

namespace {
bool SevenDigits(std::string_view id) {
    return id.size() == 7 && std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
bool KnownPlacement(std::string_view id) { return id == kRewardedPlacement || id == kInterstitialPlacement; }

// The ball looks the house advertisements take turns to show, by material name.
constexpr const char* kLooks[] = {"Gold", "Metal", "Glass", "Wood", "Stone"};
} // namespace

// Collects into a local copy and writes `out` only at the end, so a bad word leaves the caller's
// failures untouched. Blank entries are skipped: "load, ,show" sets load and show, and an empty
// text clears all three.
std::optional<std::string> ParseAdsFailures(std::string_view text, AdsFailures& out) {
    AdsFailures failures;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        std::string_view word = text.substr(0, comma);
        // After the last word there is no comma, and npos + 1 would wrap to 0 and read the same
        // text for ever.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
        while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
        if (word.empty()) continue;
        if (word == "initialize") failures.initialize = true;
        else if (word == "load") failures.load = true;
        else if (word == "show") failures.show = true;
        else return "\"" + std::string(word) + "\" is not an operation that can fail; use initialize, load or show, separated by commas";
    }
    out = failures;
    return std::nullopt;
}

LocalAdsService::LocalAdsService(LocalAdsOptions options) : options_(std::move(options)) {}

LocalAdsService::~LocalAdsService() {
    // An engine going away mid-advertisement gives the sound back; nobody hears the end.
    card_.reset();
    // Goes through host_, so an attached engine must still be usable when the service is
    // destroyed.
    Hold(false);
}

// Due times are on clock_, which stands still between Advance calls, so a delay of 0 means the
// next delivery, never an immediate call.
void LocalAdsService::Later(float seconds, std::function<void()> deliver) { answers_.push_back({clock_ + seconds, std::move(deliver)}); }

void LocalAdsService::Initialize(const std::string& gameId, bool testMode, IAdsInitializationListener* listener) {
    (void)testMode; // every advertisement of ours is a house one, test mode or not
    const std::weak_ptr<const void> alive = listener ? listener->Liveness() : std::weak_ptr<const void>();
    const auto tell = [listener, alive](bool ok, AdsInitializationError error, std::string message) {
        if (!listener || alive.expired()) return;
        if (ok) listener->OnInitializationComplete();
        else listener->OnInitializationFailed(error, message);
    };
    // The first outcome is final: a later call hears it again, and a failed initialisation is not
    // retried.
    if (init_ == InitState::Done || init_ == InitState::Failed) {
        const bool ok = init_ == InitState::Done;
        Later(0, [tell, ok] { tell(ok, AdsInitializationError::InternalError, "initialisation failed earlier"); });
        return;
    }
    // Joins the run in progress, whose own game identifier decides the result for everyone
    // waiting.
    if (init_ == InitState::Running) {
        initListeners_.emplace_back(listener, alive);
        return;
    }
    init_ = InitState::Running;
    initListeners_.emplace_back(listener, alive);
    AdsInitializationError error = AdsInitializationError::Unknown;
    std::string message;
    if (!SevenDigits(gameId)) {
        error = AdsInitializationError::InvalidArgument;
        message = "the game identifier \"" + gameId + "\" is not seven digits";
    } else if (options_.failures.initialize) {
        error = AdsInitializationError::InternalError;
        message = "initialisation set to fail (ads.local.fail)";
    }
    Later(options_.initializeSeconds, [this, error, message] {
        // An empty message means success, here and in StartLoad, so every failure branch must set
        // one.
        const bool ok = message.empty();
        // Set before the listeners are told, so a Load made from their callback starts at once
        // instead of joining the waiting list.
        init_ = ok ? InitState::Done : InitState::Failed;
        auto listeners = std::move(initListeners_);
        initListeners_.clear();
        for (auto& [l, token] : listeners)
            if (l && !token.expired()) {
                if (ok) l->OnInitializationComplete();
                else l->OnInitializationFailed(error, message);
            }
        auto loads = std::move(waitingLoads_);
        waitingLoads_.clear();
        // The load delay counts from here: with the default 0.5 and 1.0 seconds, a load asked for
        // along with Initialize is answered after 1.5 seconds at the earliest. After a failure
        // each waiting load is answered NotInitialized.
        for (auto& [placement, who] : loads) StartLoad(placement, who.first, who.second);
    });
}

void LocalAdsService::Load(const std::string& placementId, IAdsLoadListener* listener) {
    if (init_ == InitState::None || init_ == InitState::Running) {
        waitingLoads_.push_back({placementId, {listener, listener ? listener->Liveness() : std::weak_ptr<const void>()}});
        return;
    }
    StartLoad(placementId, listener, listener ? listener->Liveness() : std::weak_ptr<const void>());
}

// Settles the result now and reports it later, so failures switched on while a load is under way
// do not change its answer.
void LocalAdsService::StartLoad(const std::string& placementId, IAdsLoadListener* listener, std::weak_ptr<const void> alive) {
    AdsLoadError error = AdsLoadError::Unknown;
    std::string message;
    if (init_ != InitState::Done) {
        error = AdsLoadError::NotInitialized;
        message = "the service is not initialised";
    } else if (!KnownPlacement(placementId)) {
        error = AdsLoadError::InvalidArgument;
        message = "no placement \"" + placementId + "\"; there are " + std::string(kRewardedPlacement) + " and " +
            std::string(kInterstitialPlacement);
    } else if (options_.failures.load) {
        error = AdsLoadError::NoFill;
        message = "loads set to fail (ads.local.fail)";
    }
    const float delay = error == AdsLoadError::NotInitialized ? 0 : options_.loadSeconds;
    Later(delay, [this, placementId, listener, alive, error, message] {
        const bool ok = message.empty();
        // Done even if the listener has died, so a load begun by a scene now gone still serves the
        // next Show. Loading twice only sets the flag again.
        if (ok) ready_[placementId] = true;
        if (!listener || alive.expired()) return;
        if (ok) listener->OnAdsAdLoaded(placementId);
        else listener->OnAdsFailedToLoad(placementId, error, message);
    });
}

// A placement already shown keeps its entry with the value false, so finding the entry is not
// enough.
bool LocalAdsService::IsReady(const std::string& placementId) const {
    const auto it = ready_.find(placementId);
    return it != ready_.end() && it->second;
}

void LocalAdsService::FailShow(const std::string& placementId, IAdsShowListener* listener, AdsShowError error, std::string message) {
    const std::weak_ptr<const void> alive = listener ? listener->Liveness() : std::weak_ptr<const void>();
    Later(0, [placementId, listener, alive, error, message = std::move(message)] {
        if (listener && !alive.expired()) listener->OnAdsShowFailure(placementId, error, message);
    });
}

void LocalAdsService::Show(const std::string& placementId, IAdsShowListener* listener) {
    // The first check that fails names the error, so a Show under a card reports AlreadyShowing
    // even for an unknown placement. A refusal does not use up the loaded advertisement.
    if (init_ != InitState::Done) return FailShow(placementId, listener, AdsShowError::NotInitialized, "the service is not initialised");
    if (card_) return FailShow(placementId, listener, AdsShowError::AlreadyShowing, "another advertisement is being shown");
    if (!KnownPlacement(placementId))
        return FailShow(placementId, listener, AdsShowError::InvalidArgument, "no placement \"" + placementId + "\"");
    if (!IsReady(placementId))
        return FailShow(placementId, listener, AdsShowError::NotReady,
                        "no advertisement loaded for " + placementId + ": load it and wait for its loaded answer");
    if (options_.failures.show) return FailShow(placementId, listener, AdsShowError::InternalError, "shows set to fail (ads.local.fail)");
    if (!host_) return FailShow(placementId, listener, AdsShowError::InternalError, "the service has no engine to show in");

    ready_[placementId] = false;
    const bool rewarded = placementId == kRewardedPlacement;
    AdsCardLook look;
    look.seconds = rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
    // A skip time equal to the countdown keeps the control away: by default 8 of 8 seconds for a
    // rewarded card, against 2 of 5 for an interstitial.
    look.skipAfter = rewarded ? look.seconds : options_.interstitialSkipAfter;
    // Takes the looks in turn: shows 0 to 4 give Gold to Stone, and show 5 gives Gold again.
    const char* name = kLooks[static_cast<size_t>(shows_++) % std::size(kLooks)];
    look.ballColor = {0.95f, 0.72f, 0.18f, 1};
    Material* material = nullptr;
    if (!host_->Content().Shared<MaterialLibrary>().TryGet(name, &material) && material) look.ballColor = material->color;
    look.headline = std::string("Roll in style: the ") + name + " ball is waiting in the market";

    cardPlacement_ = placementId;
    cardListener_ = {listener, listener ? listener->Liveness() : std::weak_ptr<const void>()};
    cardElapsed_ = 0;
    skipAsked_ = false;
    cardSeconds_ = look.seconds;
    card_ = std::make_unique<AdsCard>(
        host_->ActiveScene(), look,
        [this] {
            // Copied at the click, because Finish may clear the members before the answer is
            // delivered.
            const Watched who = cardListener_;
            const std::string placement = cardPlacement_;
            Later(0, [who, placement] {
                if (who.Alive()) who.listener->OnAdsShowClick(placement);
            });
        },
        // The skip is taken at the next Advance: the card cannot go while its own button
        // is still raising the click.
        [this] { skipAsked_ = true; });
    Hold(true);
    const Watched who = cardListener_;
    // Queued before any click or completion can be, and answers due together keep their order, so
    // the start is heard first.
    Later(0, [who, placementId] {
        if (who.Alive()) who.listener->OnAdsShowStart(placementId);
    });
}

// Destroys the card along with the callbacks it holds, so it must not be called from inside one of
// them. The listener is copied before it is cleared, since the completion is still to be
// delivered.
void LocalAdsService::Finish(AdsCompletionState state) {
    const Watched who = cardListener_;
    const std::string placement = cardPlacement_;
    card_.reset();
    cardListener_ = {};
    Hold(false);
    Later(0, [who, placement, state] {
        if (who.Alive()) who.listener->OnAdsShowComplete(placement, state);
    });
}

// The ducked_ flag keeps a repeated hold from saving the lowered volume as the original. With the
// default change, a master at -6 dB goes to -30 and comes back to -6.
void LocalAdsService::Hold(bool held) {
    if (!host_) return;
    host_->SetGameHeld(held);
    Mixer& mixer = host_->GetServices().GetMixer();
    if (held && !ducked_) {
        duckedFrom_ = mixer.Master().VolumeDecibels();
        mixer.Master().SetVolumeDecibels(duckedFrom_ + options_.duckDecibels);
        // Read back rather than computed, so the exact comparison on release holds whatever value
        // the mixer keeps.
        duckedTo_ = mixer.Master().VolumeDecibels();
        ducked_ = true;
    } else if (!held && ducked_) {
        // A volume the player set meanwhile stays; only our own change is undone.
        if (mixer.Master().VolumeDecibels() == duckedTo_) mixer.Master().SetVolumeDecibels(duckedFrom_);
        ducked_ = false;
    }
}

// The card moves before the answers are sorted, so a completion queued by Finish with no delay is
// heard in this same call.
void LocalAdsService::Advance(float realSeconds) {
    clock_ += realSeconds;
    if (card_) {
        cardElapsed_ += realSeconds;
        // A skip wins over a countdown running out in the same frame. CanSkip is asked before
        // SetElapsed, so it judges the control as it stood when pressed.
        if (skipAsked_ && card_->CanSkip()) {
            Finish(AdsCompletionState::Skipped);
        } else {
            card_->SetElapsed(cardElapsed_);
            if (cardElapsed_ >= cardSeconds_) Finish(AdsCompletionState::Completed);
        }
        // A skip asked for too early is forgotten, not kept until the control appears.
        skipAsked_ = false;
    }
    // Answers queued by the callbacks below wait for the next frame, so a listener that asks
    // again from its callback cannot keep this loop going.
    std::vector<Answer> due;
    std::vector<Answer> later;
    // The small margin keeps rounding in the summed frame times from putting an answer off by a
    // frame.
    for (Answer& a : answers_) (a.due <= clock_ + 1e-9 ? due : later).push_back(std::move(a));
    // Must come before the deliveries: callbacks append to answers_, and assigning afterwards
    // would lose what they queued.
    answers_ = std::move(later);
    for (Answer& a : due) a.deliver();
}

// Has to run while the scene still exists, since Root is null afterwards. Even a rewarded card
// ends as skipped here, and its listener hears so at the next Advance.
void LocalAdsService::SceneUnloading(Scene& scene) {
    if (card_ && card_->Root() && card_->Root()->GetScene() == &scene) Finish(AdsCompletionState::Skipped);
}

} // namespace rk
