#pragma once

#include "support/TempDir.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rk::test {

/// A real PostgreSQL server of the machine's own installation (Debian's `postgresql`), made
/// with initdb in a temporary folder and started with pg_ctl on a free loopback port, stopped
/// and removed when the test program ends. The server refuses to run as root, so under root it
/// runs as the `postgres` account. Each test asks it for a fresh database of its own.
class PostgresTestServer {
public:
    /// The server shared by every test of this program, started on first use (`durable` as for
    /// Start, decided by the first caller). Null, with `error` saying why, when it cannot be
    /// started.
    static PostgresTestServer* Shared(std::string& error, bool durable = false) {
        static std::mutex mutex;
        static std::unique_ptr<PostgresTestServer> server;
        static std::string failure;
        std::lock_guard lock(mutex);
        if (!server && failure.empty()) {
            auto started = std::make_unique<PostgresTestServer>();
            if (started->Start(failure, durable)) {
                server = std::move(started);
                std::atexit([] { server.reset(); });
            }
        }
        error = failure;
        return server.get();
    }

    PostgresTestServer() = default;
    ~PostgresTestServer() {
        if (started_) Run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"});
    }
    PostgresTestServer(const PostgresTestServer&) = delete;
    PostgresTestServer& operator=(const PostgresTestServer&) = delete;

    /// Makes the server's folder, runs initdb and starts the server. `durable` keeps fsync on
    /// (benchmarks); tests run without it, which loses nothing unless the machine itself fails.
    bool Start(std::string& error, bool durable = false) {
        bin_ = FindBinaries();
        if (bin_.empty()) {
            error = "no PostgreSQL server programs under /usr/lib/postgresql/*/bin: install the package postgresql "
                    "(scripts/install-deps does)";
            return false;
        }
        if (geteuid() == 0) {
            const passwd* account = getpwnam("postgres");
            if (!account) {
                error = "running as root, and there is no postgres account to run the PostgreSQL server as";
                return false;
            }
            if (chown(dir_.Path().c_str(), account->pw_uid, account->pw_gid) != 0) {
                error = "cannot hand " + dir_.Path().string() + " to the postgres account";
                return false;
            }
            runAs_ = "postgres";
        }
        data_ = (dir_.Path() / "data").string();
        if (Run({bin_ + "/initdb", "-D", data_, "-U", "rollkey", "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"}) != 0) {
            error = "initdb failed in " + dir_.Path().string();
            return false;
        }
        settings_ = std::string(" -c listen_addresses=127.0.0.1 -c max_connections=300 -c shared_buffers=32MB") +
            (durable ? "" : " -c fsync=off -c full_page_writes=off");
        for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
            port_ = FreePort();
            started_ = StartServer();
        }
        if (!started_) error = "pg_ctl could not start the server; see " + (dir_.Path() / "server.log").string();
        return started_;
    }

    /// Makes this server a streaming replica of `primary`: pg_basebackup -R copies the primary's
    /// data into this server's folder (with the settings to follow it), pg_ctl starts it on its
    /// own loopback port, and it is ready once it takes read-only connections (30 s guard).
    bool StartReplicaOf(const PostgresTestServer& primary, std::string& error) {
        bin_ = primary.bin_;
        runAs_ = primary.runAs_;
        if (!runAs_.empty()) {
            const passwd* account = getpwnam(runAs_.c_str());
            if (!account || chown(dir_.Path().c_str(), account->pw_uid, account->pw_gid) != 0) {
                error = "cannot hand " + dir_.Path().string() + " to the postgres account";
                return false;
            }
        }
        data_ = (dir_.Path() / "data").string();
        if (Run({bin_ + "/pg_basebackup", "-h", "127.0.0.1", "-p", std::to_string(primary.port_), "-U", "rollkey", "-D", data_, "-R", "-X",
                 "stream", "--checkpoint=fast", "--no-sync"}) != 0) {
            error = "pg_basebackup from port " + std::to_string(primary.port_) + " failed";
            return false;
        }
        settings_ = primary.settings_;
        for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
            port_ = FreePort();
            started_ = StartServer();
        }
        if (!started_) {
            error = "pg_ctl could not start the replica; see " + (dir_.Path() / "server.log").string();
            return false;
        }
        if (!AwaitReadOnlyConnections()) {
            error = "the replica took no read-only connection within 30 s";
            return false;
        }
        return true;
    }

    /// Stops the server (fast shutdown), keeping its folder for Restart.
    void Stop() {
        if (started_) Run({bin_ + "/pg_ctl", "-D", data_, "-m", "fast", "-w", "stop"});
        started_ = false;
    }

    /// Starts a stopped server again on its port; true once it takes connections.
    bool Restart() {
        started_ = StartServer();
        return started_ && AwaitReadOnlyConnections();
    }

    /// The connection address of a new, empty database on the server ("" when it cannot be made).
    std::string NewDatabase() {
        static std::atomic<int> counter{0};
        const std::string name = "board_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        PGconn* admin = PQconnectdb(Address("postgres").c_str());
        bool made = PQstatus(admin) == CONNECTION_OK;
        if (made) {
            PGresult* r = PQexec(admin, ("CREATE DATABASE " + name).c_str());
            made = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        PQfinish(admin);
        return made ? Address(name) : std::string();
    }

    /// The connection address of database `name`.
    std::string Address(const std::string& name) const { return "postgresql://rollkey@127.0.0.1:" + std::to_string(port_) + "/" + name; }

private:
    bool StartServer() const {
        const std::string settings = "-p " + std::to_string(port_) + " -k " + dir_.Path().string() + settings_;
        return Run({bin_ + "/pg_ctl", "-D", data_, "-l", (dir_.Path() / "server.log").string(), "-w", "-t", "30", "-o", settings,
                    "start"}) == 0;
    }

    /// Polls until the server answers a query on its maintenance database (30 s guard).
    bool AwaitReadOnlyConnections() const {
        for (int attempt = 0; attempt < 300; ++attempt) {
            PGconn* c = PQconnectdb(Address("postgres").c_str());
            bool ready = PQstatus(c) == CONNECTION_OK;
            if (ready) {
                PGresult* r = PQexec(c, "SELECT 1");
                ready = PQresultStatus(r) == PGRES_TUPLES_OK;
                PQclear(r);
            }
            PQfinish(c);
            if (ready) return true;
            usleep(100 * 1000);
        }
        return false;
    }

    static std::string FindBinaries() {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            if (std::filesystem::exists(version.path() / "bin" / "initdb")) found.push_back((version.path() / "bin").string());
        }
        std::sort(found.begin(), found.end());
        return found.empty() ? std::string() : found.back();
    }

    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        close(fd);
        return port;
    }

    /// Runs a server program (as the postgres account under root) with its output dropped;
    /// its exit status.
    int Run(std::vector<std::string> args) const {
        if (!runAs_.empty()) args.insert(args.begin(), {"runuser", "-u", runAs_, "--"});
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir_.Path().c_str()) != 0) _exit(126);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir dir_;
    std::string bin_;
    std::string data_;
    std::string runAs_;
    std::string settings_; ///< the server's -c settings, shared by a replica
    int port_ = 0;
    bool started_ = false;
};

} // namespace rk::test
