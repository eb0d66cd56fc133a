#pragma once

#include "board/BoardServer.h"
#include "board/BoardStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace rk::test {

/// A loopback port that was free a moment ago and that nobody listens on now.
inline int UnusedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

/// The real leaderboard service on a loopback port, over a database file in a folder of its
/// own; it can be stopped and started again over the same file.
class BoardTestServer {
public:
    /// `clockMs`, when set, replaces the system clock (tests of time periods).
    explicit BoardTestServer(std::shared_ptr<std::atomic<std::int64_t>> clockMs = nullptr)
        : clockMs_(std::move(clockMs)) {}
    ~BoardTestServer() { Stop(); }

    std::string DbPath() const { return (dir_.Path() / "board.sqlite").string(); }

    /// Starts serving on `port` (0 = any free port); the test fails when it cannot.
    void Start(int port = 0, BoardServerOptions options = {}) {
        std::string error;
        BoardStore::Clock clock;
        if (clockMs_) clock = [c = clockMs_] { return c->load(); };
        store_ = BoardStore::Open(DbPath(), error, clock);
        ASSERT_TRUE(store_) << error;
        server_ = std::make_unique<BoardServer>(*store_, options);
        ASSERT_TRUE(server_->Bind("127.0.0.1", port, error)) << error;
        server_->ServeInBackground();
    }

    void Stop() {
        server_.reset();
        store_.reset();
    }

    int Port() const { return server_ ? server_->Port() : 0; }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(Port()); }
    BoardStore& Store() { return *store_; }

private:
    TempDir dir_;
    std::shared_ptr<std::atomic<std::int64_t>> clockMs_;
    std::unique_ptr<BoardStore> store_;
    std::unique_ptr<BoardServer> server_;
};

} // namespace rk::test
