#pragma once

#include "platform/ads/LocalAdsService.h"

#include <optional>
#include <string>
#include <string_view>

namespace rk {

class ContentLibrary;

/// The advertising deployment settings (settings.json, or their ROLLKEY_ variables):
///  - ads.gameId: the game's identifier with the network, seven digits; absent when not set;
///  - ads.testMode: "true" or "false" (absent: false), asks the network for test advertisements;
///  - ads.local.fail: which operations of the local service fail on purpose (see AdsFailures).
struct AdsSettings {
    std::string gameId;
    bool testMode = false;
    AdsFailures failures;

    /// Reads and checks the settings of `content`; throws ContentError naming the settings
    /// file, the setting and what it must be.
    static AdsSettings Read(const ContentLibrary& content);
};

/// Nothing when `id` is a game identifier (seven digits), else what is wrong with it.
std::optional<std::string> CheckGameId(std::string_view id);

} // namespace rk
