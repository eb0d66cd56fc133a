/*
 * Runs the built game as a separate process and judges it from outside, by its exit status, its
 * printed text and the lock it holds in its data folder. Most runs go through RunGame, which
 * returns only once the process has ended. The lock test spawns its first copy directly instead,
 * because that copy must still be running when the second one starts.
 */
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rk::test {
namespace {

struct Output {
    // The exit code, or -1 when the pipe could not be opened or the command ended without one; no
    // test expects -1, so both cases fail.
    int status;
    std::string text;
};

/// Runs the built game with `arguments`, stdout and stderr together.
Output RunGame(const std::string& arguments, const std::string& environment = "") {
    // A shell reads this line, so an assignment in the environment argument applies to this one
    // command and leaves the test process unchanged.
    const std::string command = environment + " " + std::string(RK_BINARY_DIR) + "/rollkey " + arguments + " 2>&1";
    Output out{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.text.append(buffer.data(), n);
    // The loop has read to end of file by now; closing earlier would lose output and could end the
    // child with SIGPIPE. The result is a wait status, which still has to be decoded.
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(HeadlessRun, ShippedSceneZeroRunsAndPrintsItsSummary) {
    TempDir data;
    const Output out = RunGame("--headless --scene 0 --frames 600 --data-dir " + data.Path().string() + " --assets " + ShippedContentDir());
    EXPECT_EQ(out.status, 0) << out.text;
    // 600 frames must come to exactly 10.00 game seconds, a sixtieth of a second each. Wall time
    // varies by machine, so only its form is checked, and the ball's place may be absent.
    const std::regex summary(
        R"(rollkey: scene=\w+ frames=600 game_seconds=10\.00 wall_seconds=\d+\.\d\d result=(won|playing)( ball=-?\d+\.\d\d,-?\d+\.\d\d,-?\d+\.\d\d)?\n)");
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
    // Bad content ends with 2 and bad arguments with 64. 1000 s at 1e-12 s a frame would be 1e15
    // frames, above the 1e12 limit, while 0.5 s at 0.1 s is accepted and runs 5 frames.
    const Case cases[] = {
        {"unknown scene", "--headless --scene Nowhere --frames 1 --assets " + ShippedContentDir(), 2,
         "no scene named \"Nowhere\" in the scene list"},
        {"content folder without a scene list", "--headless --frames 1 --assets " + data.Path().string(), 2, "scenes.json does not exist"},
        {"bad argument", "--headless --frames many", 64, "rollkey: --frames needs a whole number of frames"},
        {"frames and seconds", "--headless --frames 3 --seconds 2", 64, "give --frames or --seconds, not both"},
        {"seconds beyond any run", "--headless --seconds 1e30", 64, "--seconds needs a number of seconds from 0 to 10000000"},
        {"seconds not a number", "--headless --seconds nan", 64, "--seconds needs a number of seconds"},
        {"seconds infinite", "--headless --seconds inf", 64, "--seconds needs a number of seconds"},
        {"seconds at a tiny dt", "--headless --seconds 1000 --dt 1e-12", 64, "makes more than 1000000000000 frames"},
        {"seconds at a given dt", "--headless --seconds 0.5 --dt 0.1 --assets " + ShippedContentDir(), 0, " frames=5 "},
        {"dt that an input file would override", "--headless --dt 0.01 --input x.json", 64, "--dt has no effect with --input alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Output out = RunGame(c.arguments + " --data-dir " + data.Path().string());
        EXPECT_EQ(out.status, c.status);
        EXPECT_NE(out.text.find(c.message), std::string::npos) << out.text;
    }
}

/// A service that takes every connection and closes it at once, counting them.
class RefusingService {
public:
    RefusingService() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(fd_, 64);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        // The address was bound with port 0, which lets the kernel pick a free port; getsockname
        // has just written the chosen one back, in network byte order.
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            for (int client; (client = ::accept(fd_, nullptr, nullptr)) >= 0;) {
                ++connections_;
                ::close(client);
            }
        });
    }
    // Shutdown wakes the thread blocked in accept, whose negative result ends the loop. Joining
    // before that would wait forever.
    ~RefusingService() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int Port() const { return port_; }
    int Connections() const { return connections_; }

private:
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the accepting thread raises it while the test's thread reads it.
    std::atomic<int> connections_{0};
    std::thread thread_;
};

TEST(HeadlessRun, AFailingLeaderboardServiceIsAskedAFewTimesAMinuteOfRealTime) {
    TempDir data;
    RefusingService service;
    // Ten minutes of game time go by in a few seconds of real time.
    const Output out = RunGame("--headless --scene 0 --seconds 600 --data-dir " + data.Path().string() + " --assets " + ShippedContentDir(),
                               "ROLLKEY_LEADERBOARD_BASE_ADDRESS=http://127.0.0.1:" + std::to_string(service.Port()));
    ASSERT_EQ(out.status, 0) << out.text;
    std::smatch wall;
    ASSERT_TRUE(std::regex_search(out.text, wall, std::regex(R"(wall_seconds=(\d+\.\d\d))"))) << out.text;
    const double seconds = std::stod(wall[1]);
    // One attempt at start, then one after 5 s, 15 s, 35 s, 75 s, and one a minute from there.
    EXPECT_GE(service.Connections(), 1);
    // The bound follows real time: a 4 s run may connect twice, a 12 s run four times. Retries
    // paced by game time would make 13 connections in the 600 s (at 0, 5, 15, 35 and 75 s, then
    // each minute up to 555 s) and break it.
    EXPECT_LE(service.Connections(), 2 + static_cast<int>(seconds / 5)) << "in " << seconds << " s";
    size_t lines = 0;
    for (size_t at = 0; (at = out.text.find("getting a player identifier failed", at)) != std::string::npos; ++at) ++lines;
    // One line per kind of failure, not per attempt: a connection closed at once reads as an
    // empty reply or, on a busy machine, as a reset, so there may be two kinds.
    EXPECT_GE(lines, 1u) << out.text;
    EXPECT_LE(lines, 2u) << out.text;
}

/// True when some process holds an flock on `file` (read from /proc/locks by inode).
bool LockHeld(const std::string& file) {
    struct stat info {};
    // The file may not exist yet while the game is starting; that counts as not locked, so the
    // caller can keep polling.
    if (::stat(file.c_str(), &info) != 0) return false;
    // The lock table writes device numbers and inode as major:minor:inode and then a space. The
    // colon and space keep inode 12 from matching 312 or 120.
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
    // The frame count is far more than the test has time for, so the first copy is still running
    // when the second is tried.
    std::vector<std::string> args = {game, "--headless", "--frames", "100000000", "--data-dir", folder, "--assets", assets};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // list has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t first = 0;
    // Spawned without a shell, so the process id is the game's own and the later kill reaches the
    // game itself.
    ASSERT_EQ(posix_spawn(&first, game.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    const std::string lockFile = data.File("prefs.sqlite.lock");
    // Waits up to 10 s (1000 times 10 ms) for the lock; a second copy started sooner could take
    // the folder first.
    for (int i = 0; i < 1000 && !LockHeld(lockFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // An expectation rather than an assertion, so that a failure here still goes on to kill and
    // reap the first copy.
    EXPECT_TRUE(LockHeld(lockFile));

    const Output second = RunGame("--headless --frames 10 --data-dir " + folder + " --assets " + assets);
    EXPECT_EQ(second.status, 75);
    EXPECT_NE(second.text.find("rollkey: another copy of the game is already using the data folder " + folder), std::string::npos)
        << second.text;

    ::kill(first, SIGKILL);
    // SIGKILL gives the game no chance to unlock, so the kernel has to drop the lock. Waiting for
    // its end makes sure that has happened before the folder is used again.
    int status = 0;
    ::waitpid(first, &status, 0);
    // Once the first copy is gone, however it ended, the folder is free again.
    EXPECT_EQ(RunGame("--headless --frames 10 --data-dir " + folder + " --assets " + assets).status, 0);
}

} // namespace
} // namespace rk::test
