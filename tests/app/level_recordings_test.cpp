#include "support/TestScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace rk::test {
namespace {

// Every shipped level comes with a recording that wins it (assets/recordings/<Scene>.jsonl);
// replayed headless on a fresh player's data, it must end with the level won.
TEST(LevelRecordings, EveryShippedLevelIsWonByItsRecording) {
    const std::string assets = ShippedContentDir();
    std::ifstream list(assets + "/scenes.json");
    const nlohmann::json scenes = nlohmann::json::parse(list)["scenes"];
    int levels = 0;
    for (const auto& scene : scenes) {
        const std::string name = scene.get<std::string>();
        // Levels are "Level" and their number; the level map is no level.
        if (!name.starts_with("Level") || name.size() == 5 ||
            !std::all_of(name.begin() + 5, name.end(), [](unsigned char ch) { return std::isdigit(ch); }))
            continue;
        SCOPED_TRACE(name);
        ++levels;
        const std::string recording = assets + "/recordings/" + name + ".jsonl";
        ASSERT_TRUE(std::filesystem::exists(recording)) << recording;
        TempDir data;
        const std::string command = std::string(RK_BINARY_DIR) + "/rollkey --headless --scene " + name + " --input " + recording +
                                    " --assets " + assets + " --data-dir " + data.Path().string() + " 2>/dev/null";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 4096> buffer;
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        EXPECT_EQ(pclose(pipe), 0);
        EXPECT_NE(out.find("scene=" + name + " "), std::string::npos) << out;
        EXPECT_NE(out.find(" result=won"), std::string::npos) << out;
    }
    EXPECT_GE(levels, 1);
}

} // namespace
} // namespace rk::test
