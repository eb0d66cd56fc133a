// Throughput and latency of the leaderboard service on loopback, driven through the game's own
// HTTP client (libcurl multi interface) with a number of requests kept in flight.
#include "board/BoardServer.h"
#include "board/BoardStore.h"
#include "board/ReplicatedBoardStore.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LeaderboardClient.h"
#include "support/TempDir.h"
#include "tools/board/PostgresTestServer.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rk {
namespace {

const std::string kKey(64, 'c');
constexpr int kBoardSize = 10000;

/// A service of one or two nodes (each its own store and HTTP server, as separate processes
/// would have) over a fresh SQLite file or a fresh database on a durable PostgreSQL server
/// (fsync on, as in production) that the benchmark starts itself; with `replica`, the nodes
/// read from a streaming replica of that server (made once, on the same machine).
class BenchBoard {
public:
    BenchBoard(bool postgres, int nodes, bool replica = false) : postgres_(postgres) {
        std::string error;
        if (postgres) {
            test::PostgresTestServer* server = test::PostgresTestServer::Shared(error, true);
            if (!server) {
                std::fprintf(stderr, "board_bench: %s\n", error.c_str());
                std::abort();
            }
            location_ = server->NewDatabase();
            if (replica) {
                static test::PostgresTestServer* standby = [&] {
                    auto* made = new test::PostgresTestServer();
                    if (!made->StartReplicaOf(*server, error)) {
                        std::fprintf(stderr, "board_bench: %s\n", error.c_str());
                        std::abort();
                    }
                    return made;
                }();
                replica_ = standby->Address(location_.substr(location_.rfind('/') + 1));
            }
        } else {
            location_ = dir_.File("board.sqlite");
        }
        for (int i = 0; i < nodes; ++i) {
            auto& node = nodes_.emplace_back();
            node.store = BoardStore::Open(location_, error);
            if (!node.store) {
                std::fprintf(stderr, "board_bench: %s\n", error.c_str());
                std::abort();
            }
            if (!replica_.empty()) {
                node.store =
                    std::make_unique<ReplicatedBoardStore>(std::move(node.store), std::vector{replica_}, 8, std::chrono::seconds(5));
            }
            BoardServerOptions options;
            options.authorizePerAddress = {};
            options.uploadsPerAddress = {};
            options.uploadsPerPlayer = {};
            node.server = std::make_unique<BoardServer>(*node.store, options);
            if (!node.server->Bind("127.0.0.1", 0, error)) std::abort();
            node.server->ServeInBackground();
        }
    }
    ~BenchBoard() {
        for (auto& node : nodes_) {
            node.server.reset();
            node.store.reset();
        }
    }
    /// The address of node `i` (requests spread over the nodes as a load balancer would).
    std::string Base(int i) const {
        return "http://127.0.0.1:" + std::to_string(nodes_[static_cast<std::size_t>(i) % nodes_.size()].server->Port());
    }

    /// Fills the board with `count` players named "player N", scores spread so that ranks are
    /// all different, in one statement (uploads one by one would take the benchmark's time).
    std::vector<std::string> Fill(int count) {
        const std::string guid = postgres_ ? "lpad(to_hex(i), 32, '0')" : "printf('%032x', i)";
        const std::string n = std::to_string(count);
        const std::string sql = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
            " - 1)"
            " INSERT INTO players(user_guid, created_ms) SELECT " +
            guid +
            ", 0 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            n +
            " - 1)"
            " INSERT INTO entries(public_key, user_guid, username, score, extra, date_ms) SELECT '" +
            kKey + "', " + guid + ", 'player ' || i, -1000 - 7 * i, ' ', 1700000000000 FROM n;";
        if (postgres_) {
            PGconn* conn = PQconnectdb(location_.c_str());
            PGresult* r = PQexec(conn, (sql + "ANALYZE;").c_str());
            if (PQresultStatus(r) != PGRES_COMMAND_OK) std::abort();
            PQclear(r);
            PQfinish(conn);
        } else {
            sqlite3* db = nullptr;
            sqlite3_open(location_.c_str(), &db);
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
            sqlite3_close(db);
        }
        // Wait (bounded) until the replica has replayed the fill.
        for (int wait = 0; !replica_.empty() && wait < 3000; ++wait) {
            PGconn* conn = PQconnectdb(replica_.c_str());
            PGresult* r = PQexec(conn, "SELECT COUNT(*) FROM entries");
            const bool caughtUp = PQresultStatus(r) == PGRES_TUPLES_OK && std::atoi(PQgetvalue(r, 0, 0)) >= count;
            PQclear(r);
            PQfinish(conn);
            if (caughtUp) break;
            usleep(10 * 1000);
        }
        std::vector<std::string> guids;
        for (int i = 0; i < count; ++i) {
            char text[40];
            std::snprintf(text, sizeof text, "%032x", i);
            guids.push_back(text);
        }
        return guids;
    }

private:
    struct Node {
        std::unique_ptr<BoardStore> store;
        std::unique_ptr<BoardServer> server;
    };
    bool postgres_;
    test::TempDir dir_;
    std::string location_;
    std::string replica_; ///< the replica's address of the database, "" without one
    std::vector<Node> nodes_;
};

/// Keeps `inFlight` requests running until `total` have ended; records each one's latency.
/// `start(i, done)` starts request i and must call `done` from its callback.
void RunRequests(HttpClient& http, int total, int inFlight, std::vector<double>& latenciesMs,
                 const std::function<void(int, HttpClient::Callback)>& start, benchmark::State& state) {
    int started = 0;
    int ended = 0;
    std::string firstFailure;
    std::function<void()> launch = [&] {
        const int index = started++;
        const auto begin = std::chrono::steady_clock::now();
        start(index, [&, begin](const HttpResponse& r) {
            latenciesMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
            if (r.status != 200 && firstFailure.empty()) {
                firstFailure = r.status ? "status " + std::to_string(r.status) + ": " + r.body : r.error;
            }
            ++ended;
            if (started < total) launch();
        });
    };
    for (int i = 0; i < std::min(inFlight, total); ++i) launch();
    while (ended < total) {
        http.WaitForActivity(std::chrono::milliseconds(5));
        http.Pump();
    }
    if (!firstFailure.empty()) state.SkipWithError(("a request failed: " + firstFailure).c_str());
}

void ReportLatency(benchmark::State& state, std::vector<double>& latenciesMs, int requestsPerIteration) {
    std::sort(latenciesMs.begin(), latenciesMs.end());
    auto at = [&](double q) { return latenciesMs.empty() ? 0.0 : latenciesMs[static_cast<std::size_t>(q * (latenciesMs.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.SetItemsProcessed(state.iterations() * requestsPerIteration);
}

constexpr int kRequestsPerIteration = 200;

/// Uploads that each change the board (a new player, or a player's better score).
void BM_Upload(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    BenchBoard board(state.range(0) != 0, static_cast<int>(state.range(1)));
    const std::vector<std::string> guids = board.Fill(kBoardSize);
    HttpClient http;
    std::vector<double> latencies;
    int next = 0;
    for (auto _ : state) {
        RunRequests(
            http, kRequestsPerIteration, static_cast<int>(state.range(2)), latencies,
            [&](int, HttpClient::Callback done) {
                const int n = next++;
                const std::vector<HttpFormField> fields = {{"publicKey", kKey},
                                                           {"username", "player " + std::to_string(n % kBoardSize)},
                                                           {"score", std::to_string(n)},
                                                           {"extra", " "},
                                                           {"userGuid", guids[n % kBoardSize]}};
                http.PostMultipart(board.Base(n) + "/entry/upload", fields, std::move(done));
            },
            state);
    }
    ReportLatency(state, latencies, kRequestsPerIteration);
}
/// Back end (0 SQLite, 1 PostgreSQL), nodes, requests in flight.
void BoardShapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"postgres", "nodes", "in_flight"});
    for (const auto& shape : std::vector<std::vector<std::int64_t>>{{0, 1, 1}, {0, 1, 16}, {1, 1, 1}, {1, 1, 16}, {1, 2, 16}}) {
        b->Args(shape);
    }
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Upload)->Apply(BoardShapes);
/// The fetch shapes: those of the uploads, and 2 for PostgreSQL read through one replica.
void FetchShapes(benchmark::internal::Benchmark* b) {
    BoardShapes(b);
    b->Args({2, 1, 1})->Args({2, 1, 16});
}

/// Fetches from a board of 10 000 entries: the game's query (take=0, the first 1000 entries),
/// the top ten, and one player's entry with its rank.
void BM_Fetch(benchmark::State& state, const char* query) {
    Log::SetEchoToStderr(false);
    BenchBoard board(state.range(0) != 0, static_cast<int>(state.range(1)), state.range(0) == 2);
    const std::vector<std::string> guids = board.Fill(kBoardSize);
    HttpClient http;
    std::vector<double> latencies;
    const std::string path = "/get?publicKey=" + kKey + "&userGuid=" + guids[0] + query;
    for (auto _ : state) {
        RunRequests(
            http, kRequestsPerIteration, static_cast<int>(state.range(2)), latencies,
            [&](int i, HttpClient::Callback done) { http.Get(board.Base(i) + path, std::move(done)); }, state);
    }
    ReportLatency(state, latencies, kRequestsPerIteration);
}
BENCHMARK_CAPTURE(BM_Fetch, game_query, "&isInAscendingOrder=False&skip=0&take=0&username=&timePeriod=0")->Apply(FetchShapes);
BENCHMARK_CAPTURE(BM_Fetch, top_ten, "&isInAscendingOrder=False&skip=0&take=10&username=&timePeriod=0")->Apply(FetchShapes);
BENCHMARK_CAPTURE(BM_Fetch, one_player, "&isInAscendingOrder=False&skip=0&take=0&username=player%205000&timePeriod=0")->Apply(FetchShapes);

/// The game's whole fetch, answer parsing included, one at a time as the game makes them.
void BM_LeaderboardClientFetch(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    BenchBoard board(false, 1);
    board.Fill(kBoardSize);
    HttpClient http;
    LeaderboardClient client(http, board.Base(0), nullptr);
    client.Start();
    while (!client.HasUserGuid()) {
        http.WaitForActivity(std::chrono::milliseconds(5));
        http.Pump();
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            bool done = false;
            const auto begin = std::chrono::steady_clock::now();
            client.FetchEntries(kKey, [&](const std::vector<LeaderboardEntry>& entries) {
                benchmark::DoNotOptimize(entries.data());
                done = true;
            });
            while (!done) {
                http.WaitForActivity(std::chrono::milliseconds(5));
                http.Pump();
            }
            latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
    }
    ReportLatency(state, latencies, 20);
}
BENCHMARK(BM_LeaderboardClientFetch)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rk

BENCHMARK_MAIN();
