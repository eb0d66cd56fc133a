#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

namespace rk::test {
namespace {

struct Output {
    int status;
    std::string text;
};

/// Runs the built game with `arguments`, stdout and stderr together.
Output RunGame(const std::string& arguments) {
    const std::string command = std::string(RK_BINARY_DIR) + "/rollkey " + arguments + " 2>&1";
    Output out{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.text.append(buffer.data(), n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(HeadlessRun, ShippedSceneZeroRunsAndPrintsItsSummary) {
    TempDir data;
    const Output out = RunGame("--headless --scene 0 --frames 600 --data-dir " + data.Path().string() + " --assets " + ShippedContentDir());
    EXPECT_EQ(out.status, 0) << out.text;
    const std::regex summary(R"(rollkey: scene=\w+ frames=600 game_seconds=10\.00 wall_seconds=\d+\.\d\d result=(won|playing)( ball=-?\d+\.\d\d,-?\d+\.\d\d,-?\d+\.\d\d)?\n)");
    EXPECT_TRUE(std::regex_search(out.text, summary)) << out.text;
}

TEST(HeadlessRun, RefusesBadContentAndBadArguments) {
    TempDir data;
    struct Case {
        const char* name;
        std::string arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"unknown scene", "--headless --scene Nowhere --frames 1 --assets " + ShippedContentDir(), 2, "no scene named \"Nowhere\" in the scene list"},
        {"content folder without a scene list", "--headless --frames 1 --assets " + data.Path().string(), 2, "scenes.json does not exist"},
        {"bad argument", "--headless --frames many", 64, "rollkey: --frames needs a whole number of frames"},
        {"frames and seconds", "--headless --frames 3 --seconds 2", 64, "give --frames or --seconds, not both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Output out = RunGame(c.arguments + " --data-dir " + data.Path().string());
        EXPECT_EQ(out.status, c.status);
        EXPECT_NE(out.text.find(c.message), std::string::npos) << out.text;
    }
}

} // namespace
} // namespace rk::test
