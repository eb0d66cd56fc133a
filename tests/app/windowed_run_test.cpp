#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace rk::test {
namespace {

/// Runs the built game with `arguments`; its stdout only.
std::string RunGame(const std::string& prefix, const std::string& arguments) {
    const std::string command = prefix + std::string(RK_BINARY_DIR) + "/rollkey " + arguments + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

/// The summary line without its wall-clock figure, which no two runs share.
std::string WithoutWallTime(const std::string& out) {
    std::smatch m;
    const std::regex line(R"(rollkey: (scene=\S+ frames=\d+ game_seconds=\S+) wall_seconds=\S+ (.*))");
    return std::regex_search(out, m, line) ? m[1].str() + " " + m[2].str() : "no summary line in: " + out;
}

// A window under a virtual X server plays input files as a headless run does: the same
// frames, the same frame times, the same end, and the same summary line.
TEST(WindowedRun, PlaysInputFilesAndRunLengthsAsHeadlessDoes) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string xvfb = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    struct Case {
        const char* name;
        std::string arguments;
        std::string expected; // a part of the summary line
    };
    const std::string recording = ShippedContentDir() + "/recordings/Level0.jsonl";
    const Case cases[] = {
        {"the first level's recording wins it", "--input " + recording, "result=won"},
        {"a length in seconds of fixed frames", "--seconds 0.5 --dt 0.05", "frames=10 game_seconds=0.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir windowed, headless;
        const std::string common = c.arguments + " --scene Level0 --assets " + ShippedContentDir();
        const std::string inWindow = WithoutWallTime(RunGame(xvfb, common + " --data-dir " + windowed.Path().string()));
        EXPECT_NE(inWindow.find(c.expected), std::string::npos) << inWindow;
        EXPECT_EQ(inWindow, WithoutWallTime(RunGame("", "--headless " + common + " --data-dir " + headless.Path().string())));
    }
}

// Pass timing prints where the frames after the first 30 went, pass by pass, and what they drew.
TEST(WindowedRun, PassTimesNameEveryPassAndTheDrawnCounts) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir data;
    const std::string out =
        RunGame("xvfb-run -a -s '-screen 0 1280x720x24' ",
                "--scene Level0 --frames 40 --pass-times --assets " + ShippedContentDir() + " --data-dir " + data.Path().string());
    EXPECT_NE(out.find("pass times, mean of 10 frames"), std::string::npos) << out;
    for (const char* pass : {"shadow", "clouds", "opaque", "sky", "transparent", "sprites", "post", "overlay", "present"})
        EXPECT_TRUE(std::regex_search(out, std::regex(std::string(" ") + pass + R"( \d+\.\d\d)"))) << pass << " in " << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(per frame: (\d+) draw calls \((\d+) into the shadow map\), (\d+) triangles)")))
        << out;
    EXPECT_GT(std::stoi(m[1].str()), std::stoi(m[2].str()));
    EXPECT_GT(std::stoi(m[3].str()), 1000);
}

} // namespace
} // namespace rk::test
