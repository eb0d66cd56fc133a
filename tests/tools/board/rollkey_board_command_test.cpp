/*
 * Runs the board program as a child process and checks what a user of the command line sees: the
 * address it prints, its exit codes and its messages. Each test passes arguments to BoardProcess,
 * reads the first output line and waits for the exit before judging the error output. Database
 * files live in a temporary folder that belongs to the test.
 */
#include "tools/board/BoardProcess.h"
#include "tools/board/BoardTestServer.h"

#include <httplib.h>

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace rk {
namespace {

class RollkeyBoardCommandTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so a build without the program
    // doesn't fail.
    void SetUp() override {
        if (!std::filesystem::exists(test::BoardProcess::Program())) {
            GTEST_SKIP() << test::BoardProcess::Program() << " is not built";
        }
    }
    test::TempDir dir;
};

TEST_F(RollkeyBoardCommandTest, PrintsItsAddressServesAndStopsOnSigterm) {
    const std::string db = (dir.Path() / "board.sqlite").string();
    test::BoardProcess board({"--port", "0", "--db", db});
    const std::string line = board.FirstLine();
    std::smatch match;
    // With port 0 the real port is known only from this line, so it is captured for the client.
    ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(rollkey-board: listening on http://127\.0\.0\.1:(\d+))"))) << line;
    httplib::Client client("127.0.0.1", std::stoi(match[1]));
    auto res = client.Get("/authorize");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body.size(), 32u);

    board.Signal(SIGTERM);
    EXPECT_EQ(board.Wait(), 0);
    EXPECT_EQ(board.Errors(), "rollkey-board: stopped\n");
    EXPECT_TRUE(std::filesystem::exists(db));
}

TEST_F(RollkeyBoardCommandTest, BadArgumentsAreRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string fragment;
    };
    const std::string db = (dir.Path() / "b.sqlite").string();
    // Faulty arguments exit with 2, while valid arguments with a database that can't be opened
    // exit with 1.
    const std::vector<Case> cases = {
        {"no database", {"--port", "0"}, 2, "--db is required"},
        {"no port", {"--db", db}, 2, "--port is required"},
        {"port not a number", {"--port", "http", "--db", db}, 2, "--port: expected a number from 0 to 65535, got \"http\""},
        {"port too large", {"--port", "70000", "--db", db}, 2, "--port: expected a number"},
        {"unknown option", {"--verbose", "1", "--port", "0", "--db", db}, 2, "unknown option --verbose"},
        {"database in a missing folder",
         {"--port", "0", "--db", (dir.Path() / "no/such/b.sqlite").string()},
         1,
         (dir.Path() / "no/such/b.sqlite").string() + ": cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::BoardProcess board(c.args);
        // An empty first line means that no listening address was announced before the refusal.
        EXPECT_EQ(board.FirstLine(), "");
        EXPECT_EQ(board.Wait(), c.exitCode);
        EXPECT_NE(board.Errors().find(c.fragment), std::string::npos);
    }
}

} // namespace
} // namespace rk
