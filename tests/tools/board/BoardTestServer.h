#pragma once

#include "board/BoardServer.h"
#include "board/BoardStore.h"
#include "support/TempDir.h"
#include "tools/board/PostgresTestServer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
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

/// Where a test's boards are kept.
enum class BoardBackend { Sqlite = 0, Postgres = 1 };

inline std::ostream& operator<<(std::ostream& out, BoardBackend backend) {
    return out << (backend == BoardBackend::Sqlite ? "Sqlite" : "Postgres");
}

/// Names parameterised tests after their back end.
inline std::string BackendName(const ::testing::TestParamInfo<BoardBackend>& info) {
    return info.param == BoardBackend::Sqlite ? "Sqlite" : "Postgres";
}

/// Options for tests of the protocol: the service's limits, without the rate limits, which a
/// test making hundreds of requests a second from one address would trip.
inline BoardServerOptions ProtocolTestOptions() {
    BoardServerOptions options;
    options.authorizePerAddress = {};
    options.uploadsPerAddress = {};
    options.uploadsPerPlayer = {};
    return options;
}

/// A database for one test: a SQLite file in a folder of its own, or a fresh database on the
/// shared PostgreSQL test server. The test fails when the server cannot be had.
class TestDatabase {
public:
    explicit TestDatabase(BoardBackend backend) : backend_(backend) {
        if (backend == BoardBackend::Sqlite) {
            location_ = (dir_.Path() / "board.sqlite").string();
            return;
        }
        std::string error;
        PostgresTestServer* server = PostgresTestServer::Shared(error);
        if (!server) {
            ADD_FAILURE() << "PostgreSQL test server: " << error;
            return;
        }
        location_ = server->NewDatabase();
        if (location_.empty()) ADD_FAILURE() << "PostgreSQL test server: cannot create a database";
    }

    /// What rollkey-board's --db takes ("" when the database could not be made).
    const std::string& Location() const { return location_; }
    BoardBackend Backend() const { return backend_; }
    /// A folder for the test's other files.
    const TempDir& Dir() const { return dir_; }

private:
    BoardBackend backend_;
    TempDir dir_;
    std::string location_;
};

/// The real leaderboard service on a loopback port, over a database of its own; it can be
/// stopped and started again over the same data.
class BoardTestServer {
public:
    /// `clockMs`, when set, replaces the system clock (tests of time periods).
    explicit BoardTestServer(std::shared_ptr<std::atomic<std::int64_t>> clockMs = nullptr, BoardBackend backend = BoardBackend::Sqlite)
        : database_(backend), clockMs_(std::move(clockMs)) {}
    explicit BoardTestServer(BoardBackend backend) : BoardTestServer(nullptr, backend) {}
    ~BoardTestServer() { Stop(); }

    const std::string& DbLocation() const { return database_.Location(); }
    /// The database the server keeps its boards in.
    const TestDatabase& Database() const { return database_; }

    /// Starts serving on `port` (0 = any free port); the test fails when it cannot.
    void Start(int port = 0, BoardServerOptions options = ProtocolTestOptions()) {
        ASSERT_FALSE(DbLocation().empty());
        std::string error;
        BoardStore::Clock clock;
        if (clockMs_) clock = [c = clockMs_] { return c->load(); };
        store_ = BoardStore::Open(DbLocation(), error, clock);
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
    TestDatabase database_;
    std::shared_ptr<std::atomic<std::int64_t>> clockMs_;
    std::unique_ptr<BoardStore> store_;
    std::unique_ptr<BoardServer> server_;
};

} // namespace rk::test
