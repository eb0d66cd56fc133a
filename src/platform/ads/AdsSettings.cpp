/*
 * Turns the deployment's advertising settings into a checked AdsSettings. Read leaves the default
 * where a key is absent and checks each value that is present; the first bad one throws, so a
 * caller never receives half-read settings.
 */
#include "platform/ads/AdsSettings.h"

#include "platform/data/ContentError.h"
#include "platform/data/ContentLibrary.h"

#include <algorithm>
#include <cctype>

namespace rk {

std::optional<std::string> CheckGameId(std::string_view id) {
    // The cast is needed because isdigit is undefined for a negative char, which a non-ASCII byte
    // can be.
    const bool digits = std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (id.size() == 7 && digits) return std::nullopt;
    return "\"" + std::string(id) + "\" is not a game identifier: it must be exactly seven digits, such as \"1234567\"";
}

AdsSettings AdsSettings::Read(const ContentLibrary& content) {
    const std::string file = content.DisplayPath("settings.json");
    // Always throws, so the assignment that follows a failed check is never reached.
    const auto refuse = [&file](std::string_view key, const std::string& why) {
        throw ContentError(file + ": " + std::string(key) + ": " + why + " (or set " + ContentLibrary::SettingVariable(key) + ")");
    };
    AdsSettings settings;
    if (auto id = content.Setting("ads.gameId")) {
        if (auto problem = CheckGameId(*id)) refuse("ads.gameId", *problem);
        settings.gameId = *id;
    }
    if (auto mode = content.Setting("ads.testMode")) {
        // The match is exact: "True" or "1" is refused rather than read as false.
        if (*mode == "true") settings.testMode = true;
        else if (*mode != "false") refuse("ads.testMode", "\"" + *mode + "\" is neither \"true\" nor \"false\"");
    }
    if (auto fail = content.Setting("ads.local.fail"))
        if (auto problem = ParseAdsFailures(*fail, settings.failures)) refuse("ads.local.fail", *problem);
    return settings;
}

} // namespace rk
