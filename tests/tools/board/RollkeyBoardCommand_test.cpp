/*
 * Runs the built rollkey-board program as a child process and checks its address line, an HTTP
 * answer, its messages and its exit statuses. Each test reads the first stdout line, waits for the
 * end, then reads stderr, because that last read goes on until end-of-file.
 */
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

/// The rollkey-board program run as a child process, its stdout and stderr read through pipes.
class BoardProcess {
public:
    explicit BoardProcess(const std::vector<std::string>& args) {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            close(out[0]);
            close(err[0]);
            std::vector<char*> argv;
            const std::string program = Program();
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            // execv needs the closing null. The pointers borrow from program and args, which stay
            // alive until the new program replaces this one.
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and buffered output
            // copied from the test program; Wait then gives 127.
            _exit(127);
        }
        // The parent must drop its copies of the write ends, or reads would never see end-of-file
        // after the child ends.
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~BoardProcess() {
        // A child still running, say after a failed assertion, is killed and reaped. After Wait
        // the id may belong to another process, so it is left alone.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }

    static std::string Program() { return std::string(RK_BINARY_DIR) + "/rollkey-board"; }

    /// The first line the program printed on stdout ("" when it ended without one; 20 s guard).
    std::string FirstLine() {
        std::string line;
        char c = 0;
        // The 20 s limit starts anew for each byte. Reading single bytes leaves whatever follows
        // the newline in the pipe.
        pollfd p{out_, POLLIN, 0};
        while (poll(&p, 1, 20000) > 0 && read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line;
    }

    void Signal(int signal) { kill(pid_, signal); }

    /// Waits for the program to end; its exit status, -1 when it did not exit normally.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// Everything written on stderr (read once the program has ended).
    std::string Errors() {
        std::string text;
        char buffer[512];
        ssize_t n = 0;
        while ((n = read(err_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool exited_ = false;
};

class RollkeyBoardCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(BoardProcess::Program())) {
            GTEST_SKIP() << BoardProcess::Program() << " is not built";
        }
    }
    test::TempDir dir;
};

TEST_F(RollkeyBoardCommandTest, PrintsItsAddressServesAndStopsOnSigterm) {
    const std::string db = (dir.Path() / "board.sqlite").string();
    // Port 0 lets the system choose, so the real port has to come from the printed line.
    BoardProcess board({"--port", "0", "--db", db});
    const std::string line = board.FirstLine();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(rollkey-board: listening on http://127\.0\.0\.1:(\d+))")))
        << line;
    httplib::Client client("127.0.0.1", std::stoi(match[1]));
    auto res = client.Get("/authorize");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body.size(), 32u);

    board.Signal(SIGTERM);
    // Status 0 shows that SIGTERM was handled: a child killed by the signal would give -1.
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
    // Bad arguments end with 2, a database that cannot be opened with 1. For example, 70000 is
    // above 65535, so it gives 2.
    const std::vector<Case> cases = {
        {"no database", {"--port", "0"}, 2, "--db is required"},
        {"no port", {"--db", db}, 2, "--port is required"},
        {"port not a number", {"--port", "http", "--db", db}, 2, "--port: expected a number from 0 to 65535, got \"http\""},
        {"port too large", {"--port", "70000", "--db", db}, 2, "--port: expected a number"},
        {"unknown option", {"--verbose", "1", "--port", "0", "--db", db}, 2, "unknown option --verbose"},
        {"database in a missing folder", {"--port", "0", "--db", (dir.Path() / "no/such/b.sqlite").string()}, 1,
         (dir.Path() / "no/such/b.sqlite").string() + ": cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardProcess board(c.args);
        // An empty line means that no address was announced before stdout closed.
        EXPECT_EQ(board.FirstLine(), "");
        EXPECT_EQ(board.Wait(), c.exitCode);
        EXPECT_NE(board.Errors().find(c.fragment), std::string::npos);
    }
}

} // namespace
} // namespace rk
