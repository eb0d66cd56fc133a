#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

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

/// True when some process holds an flock on `file` (read from /proc/locks by inode).
bool LockHeld(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return false;
    const std::string inode = ":" + std::to_string(info.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
}

TEST(HeadlessRun, SecondCopyOnTheSameDataFolderIsRefused) {
    TempDir data;
    const std::string game = std::string(RK_BINARY_DIR) + "/rollkey";
    const std::string assets = ShippedContentDir();
    const std::string folder = data.Path().string();
    std::vector<std::string> args = {game, "--headless", "--frames", "100000000", "--data-dir", folder, "--assets", assets};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, game.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    const std::string lockFile = data.File("prefs.sqlite.lock");
    for (int i = 0; i < 1000 && !LockHeld(lockFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(LockHeld(lockFile));

    const Output second = RunGame("--headless --frames 10 --data-dir " + folder + " --assets " + assets);
    EXPECT_EQ(second.status, 75);
    EXPECT_NE(second.text.find("rollkey: another copy of the game is already using the data folder " + folder), std::string::npos)
        << second.text;

    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    // Once the first copy is gone, however it ended, the folder is free again.
    EXPECT_EQ(RunGame("--headless --frames 10 --data-dir " + folder + " --assets " + assets).status, 0);
}

} // namespace
} // namespace rk::test
