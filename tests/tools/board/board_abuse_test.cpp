/*
 * Puts one board service under hostile load and separately measures what filtering by name costs.
 * The load test runs the service as a process of its own, so that its peak memory can be read by
 * process id, seeds a board, holds slow and idle sockets open, starts the flooding threads, and
 * only then times probe requests. One atomic flag ends those threads, and they are joined before
 * the sockets they use are closed. The name test fills the database directly once the server has
 * made the schema, then compares median fetch times on each backend.
 */
#include "tools/board/BoardProcess.h"
#include "tools/board/BoardTestServer.h"

#include <httplib.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace rk {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kKey(64, 'd');

/// Many clients misbehaving at once, each from loopback addresses of its own (as a crowd of
/// machines would), while one well-behaved player fetches the board every 100 ms as the game
/// does, on a new connection each time.
TEST(BoardAbuseTest, SlowIdleAndFloodingClientsDoNotHoldUpOthers) {
    // This process alone holds 2,000 sockets, besides the flood and the probes, which is more than
    // the common soft limit of 1,024 descriptors.
    test::RaiseFileLimit(16384);
    test::TempDir dir;
    // The 2,000 held connections fit well within the limit of 6,000. All the seed uploads below
    // share one guid and follow each other at once, hence the player upload rate of 0.
    test::BoardProcess board({"--port", "0", "--db", dir.File("board.sqlite"), "--max-connections", "6000", "--player-upload-rate", "0"});
    const int port = test::ListeningPort(board);
    ASSERT_GT(port, 0);
    std::string guid;
    {
        httplib::Client client("127.0.0.1", port);
        guid = client.Get("/authorize")->body;
        for (int i = 0; i < 20; ++i) {
            httplib::MultipartFormDataItems form = {{"publicKey", kKey, "", ""},
                                                    {"username", "p" + std::to_string(i), "", ""},
                                                    {"score", std::to_string(-1000 - i), "", ""},
                                                    {"userGuid", guid, "", ""}};
            ASSERT_EQ(client.Post("/entry/upload", form)->status, 200);
        }
    }
    // The request stops after the Host line, without the blank line that ends the headers. Slow
    // and flooding clients can therefore go on adding header bytes to it, while a probe completes
    // it with its own last header and a blank line.
    const std::string fetch = "GET /get?publicKey=" + kKey + "&userGuid=" + guid +
        "&isInAscendingOrder=False&skip=0&take=0&username=&timePeriod=0 HTTP/1.1\r\nHost: b\r\n";

    // 1 000 slowloris clients (a header line a byte at a time) and 1 000 idle ones, 25 per
    // address from 80 addresses: under the per-address limit, so the service must carry them all.
    auto address = [](int group) { return "127.0." + std::to_string(1 + group / 200) + "." + std::to_string(1 + group % 200); };
    std::vector<int> slow;
    std::vector<int> idle;
    for (int i = 0; i < 1000; ++i) {
        const int s = test::ConnectFrom(address(i / 25), port);
        const int d = test::ConnectFrom(address(40 + i / 25), port);
        ASSERT_GE(s, 0);
        ASSERT_GE(d, 0);
        send(s, fetch.data(), fetch.size(), MSG_NOSIGNAL);
        slow.push_back(s);
        idle.push_back(d);
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        while (!stop) {
            // The bytes carry no line end, so each client keeps lengthening one unfinished header.
            // MSG_DONTWAIT keeps a full socket from stalling the round, and MSG_NOSIGNAL turns a
            // closed peer into an error instead of a SIGPIPE that would end the test.
            for (int s : slow) send(s, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            // The pause of one second is cut into ten slices so that the thread notices `stop`
            // within about 100 ms.
            for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // A header flood: endless header lines as fast as the service takes them, again and again.
    std::atomic<long> floodConnections{0};
    std::vector<std::thread> flood;
    for (int t = 0; t < 4; ++t) {
        flood.emplace_back([&, t] {
            const std::string line = "X-Flood: " + std::string(200, 'f') + "\r\n";
            std::string burst;
            // A line is 9 + 200 + 2 = 211 bytes, so one burst is 13,504 bytes.
            for (int i = 0; i < 64; ++i) burst += line;
            while (!stop) {
                const int fd = test::ConnectFrom("127.0.9." + std::to_string(t + 1), port);
                if (fd < 0) continue;
                ++floodConnections;
                send(fd, fetch.data(), fetch.size(), MSG_NOSIGNAL);
                // The loop ends when `stop` is set or when a send fails because the service closed
                // the connection. In the second case the outer loop connects again and the count
                // rises.
                while (!stop && send(fd, burst.data(), burst.size(), MSG_NOSIGNAL) > 0) {}
                close(fd);
            }
        });
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // let the flood get going
    std::vector<double> latenciesMs;
    int failures = 0;
    for (int probe = 0; probe < 50; ++probe) {
        const auto begin = Clock::now();
        const std::string answer = test::RawExchange(port, fetch + "Connection: close\r\n\r\n");
        latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        // A 200 answer without a first-ranked entry counts as a failure too, so an empty list does
        // not pass.
        if (test::StatusOf(answer) != 200 || answer.find("\"Rank\":1") == std::string::npos) ++failures;
        // Waiting until a time reckoned from `begin` keeps the probes 100 ms apart however long a
        // quick answer took, so fifty of them span about five seconds of load.
        std::this_thread::sleep_until(begin + std::chrono::milliseconds(100));
    }
    // VmHWM is the high-water mark of resident memory, so a reading taken after the probes still
    // covers a peak reached during them.
    const long peakKiB = test::ProcessMemoryKiB(board.Pid(), "VmHWM");
    // Every slow and idle client is still connected: the service carried them all along.
    int slowAlive = 0;
    for (int s : slow) {
        pollfd p{s, POLLIN, 0};
        // With a timeout of 0, poll returns 0 when nothing is pending. A socket that the service
        // had closed or answered would be reported as ready and not be counted.
        if (poll(&p, 1, 0) == 0) ++slowAlive;
    }
    // The threads must be finished before the descriptors are closed: a closed number could be
    // reused by a new flood connection while the trickle thread still writes to it.
    stop = true;
    trickle.join();
    for (auto& t : flood) t.join();
    for (int fd : slow) close(fd);
    for (int fd : idle) close(fd);

    std::sort(latenciesMs.begin(), latenciesMs.end());
    // For 50 probes the index is 0.99 * 49 = 48.51, cut to 48, which is the second slowest. One
    // outlier alone therefore cannot fail the check.
    const double p99 = latenciesMs[static_cast<std::size_t>(0.99 * static_cast<double>(latenciesMs.size() - 1))];
    std::printf("probe p50 %.2f ms, p99 %.2f ms, max %.2f ms; peak memory %.1f MiB; %d of 1000 slow clients "
                "connected; %ld flood connections\n",
                latenciesMs[latenciesMs.size() / 2], p99, latenciesMs.back(), static_cast<double>(peakKiB) / 1024, slowAlive,
                floodConnections.load());
    EXPECT_EQ(failures, 0);
    EXPECT_LT(p99, 100.0);
    EXPECT_GT(peakKiB, 0);
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps freed memory in quarantine and shadows all of it, so the
    // service's own use cannot be read off its resident size in that build.
    std::printf("memory bound not checked: the service runs under the address sanitizer\n");
#else
    EXPECT_LT(peakKiB, 200 * 1024);
#endif
    EXPECT_EQ(slowAlive, 1000);
    // Four threads make four connections to begin with, so a higher count means that at least one
    // of them had to connect again.
    EXPECT_GT(floodConnections.load(), 4) << "the service cut the flooding connections off";
}

/// Fills a board with `count` entries under one name straight into the database (the fixture
/// for a read test; uploads one by one would take minutes).
void FillWithOneName(const test::TestDatabase& db, int count) {
    // Both statements count i from 1 to `count`. The zero-padded number gives each row a distinct
    // guid, and the score of -i puts i = 1 at the top of the board.
    const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
        ") INSERT INTO players(user_guid, created_ms) SELECT substr('00000000000000000000000000000000' || i, -32), 0 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(count) + ") INSERT INTO entries(public_key, user_guid, username, score, extra, date_ms) SELECT '" + kKey +
        "', substr('00000000000000000000000000000000' || i, -32), 'Same', -i, ' ', 1700000000000 FROM n;";
    // The location is a file path for SQLite and a connection string for PostgreSQL.
    if (db.Backend() == test::BoardBackend::Sqlite) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.Location().c_str(), &handle), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(handle);
    } else {
        PGconn* conn = PQconnectdb(db.Location().c_str());
        // PQexec returns the result of the last command, and an error in an earlier one stops the
        // rest, so this one status covers both inserts. ANALYZE gives the planner current
        // statistics for the rows just added.
        PGresult* r = PQexec(conn, (sql + "ANALYZE entries;").c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(conn);
    }
}

class BoardNameFilterTest : public ::testing::TestWithParam<test::BoardBackend> {};

TEST_P(BoardNameFilterTest, AFetchByANameOfTenThousandEntriesCostsAboutWhatAnUnfilteredOneDoes) {
    test::BoardTestServer board(GetParam());
    board.Start(); // makes the schema
    FillWithOneName(board.Database(), 10000);
    httplib::Client client("127.0.0.1", board.Port());
    // Reusing one connection keeps the cost of connecting out of the timings.
    client.set_keep_alive(true);
    const std::string guid = client.Get("/authorize")->body;
    auto timeFetches = [&](const std::string& name) {
        const httplib::Params query = {{"publicKey", kKey}, {"userGuid", guid}, {"isInAscendingOrder", "False"},
                                       {"skip", "0"},       {"take", "0"},      {"username", name},
                                       {"timePeriod", "0"}};
        std::vector<double> ms;
        for (int i = 0; i < 15; ++i) {
            const auto begin = Clock::now();
            auto res = client.Get("/get", query, httplib::Headers());
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
            EXPECT_TRUE(res && res->status == 200);
            // Only the first answer is parsed, after its time has been taken. Of the 10,000
            // entries a `take` of 0 yields the first 1,000, so the last one has rank 1000.
            if (i == 0 && res) {
                const auto entries = nlohmann::json::parse(res->body);
                EXPECT_EQ(entries.size(), 1000u);
                EXPECT_EQ(entries.back()["Rank"], 1000);
            }
        }
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    };
    const double unfiltered = timeFetches("");
    const double filtered = timeFetches("Same");
    std::printf("median fetch of 1000 entries: unfiltered %.2f ms, by name %.2f ms\n", unfiltered, filtered);
    // An unfiltered median of 4 ms allows up to 14 ms by name. The fixed 2 ms keeps jitter from
    // deciding the result when both times are tiny.
    EXPECT_LT(filtered, 3 * unfiltered + 2.0) << "unfiltered " << unfiltered << " ms, by name " << filtered << " ms";
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardNameFilterTest, ::testing::Values(test::BoardBackend::Sqlite, test::BoardBackend::Postgres),
                         test::BackendName);

} // namespace
} // namespace rk
