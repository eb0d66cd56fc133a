/*
 * Fills the mixer once, at construction: a mixer.json in the assets folder decides the groups, and
 * without one the defaults are added.
 */
#include "platform/audio/AudioContent.h"

#include "platform/data/ContentLibrary.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace rk {

AudioContent::AudioContent(ContentLibrary& content) {
    if (std::filesystem::exists(std::filesystem::path(content.AssetsDir()) / "mixer.json"))
        mixer_.LoadLayout(content.ReadJson("mixer.json"), content.DisplayPath("mixer.json"));
    else mixer_.AddDefaultGroups();
}

} // namespace rk
