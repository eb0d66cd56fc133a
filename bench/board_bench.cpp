// Throughput and latency of the leaderboard service on loopback, driven through the game's own
// HTTP client (libcurl multi interface) with a number of requests kept in flight.
#include "board/BoardServer.h"
#include "board/BoardStore.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LeaderboardClient.h"

#include <benchmark/benchmark.h>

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

/// A service over a fresh database file in a temporary folder, serving on a loopback port.
class BenchBoard {
public:
    BenchBoard() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rk-board-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        std::string error;
        store_ = BoardStore::Open((dir_ / "board.sqlite").string(), error);
        if (!store_) std::abort();
        server_ = std::make_unique<BoardServer>(*store_);
        if (!server_->Bind("127.0.0.1", 0, error)) std::abort();
        server_->ServeInBackground();
    }
    ~BenchBoard() {
        server_.reset();
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    BoardStore& Store() { return *store_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }

    /// Fills the board with `count` players, scores spread so that ranks are all different.
    std::vector<std::string> Fill(int count) {
        std::vector<std::string> guids;
        for (int i = 0; i < count; ++i) {
            guids.push_back(store_->IssueUserGuid());
            store_->Upload(kKey, guids.back(), "player " + std::to_string(i), -1000 - 7 * i, " ");
        }
        return guids;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<BoardStore> store_;
    std::unique_ptr<BoardServer> server_;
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
    BenchBoard board;
    const std::vector<std::string> guids = board.Fill(kBoardSize);
    HttpClient http;
    std::vector<double> latencies;
    int next = 0;
    for (auto _ : state) {
        RunRequests(http, kRequestsPerIteration, static_cast<int>(state.range(0)), latencies,
            [&](int, HttpClient::Callback done) {
                const int n = next++;
                const std::vector<HttpFormField> fields = {
                    {"publicKey", kKey}, {"username", "player " + std::to_string(n % kBoardSize)},
                    {"score", std::to_string(n)}, {"extra", " "}, {"userGuid", guids[n % kBoardSize]}};
                http.PostMultipart(board.Base() + "/entry/upload", fields, std::move(done));
            }, state);
    }
    ReportLatency(state, latencies, kRequestsPerIteration);
}
BENCHMARK(BM_Upload)->ArgName("in_flight")->Arg(1)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

/// Fetches from a board of 10 000 entries: the game's query (take=0, the first 1000 entries),
/// the top ten, and one player's entry with its rank.
void BM_Fetch(benchmark::State& state, const char* query) {
    Log::SetEchoToStderr(false);
    BenchBoard board;
    const std::vector<std::string> guids = board.Fill(kBoardSize);
    HttpClient http;
    std::vector<double> latencies;
    const std::string url = board.Base() + "/get?publicKey=" + kKey + "&userGuid=" + guids[0] + query;
    for (auto _ : state) {
        RunRequests(http, kRequestsPerIteration, static_cast<int>(state.range(0)), latencies,
            [&](int, HttpClient::Callback done) { http.Get(url, std::move(done)); }, state);
    }
    ReportLatency(state, latencies, kRequestsPerIteration);
}
BENCHMARK_CAPTURE(BM_Fetch, game_query, "&isInAscendingOrder=False&skip=0&take=0&username=&timePeriod=0")
    ->ArgName("in_flight")->Arg(1)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fetch, top_ten, "&isInAscendingOrder=False&skip=0&take=10&username=&timePeriod=0")
    ->ArgName("in_flight")->Arg(1)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fetch, one_player, "&isInAscendingOrder=False&skip=0&take=0&username=player%205000&timePeriod=0")
    ->ArgName("in_flight")->Arg(1)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The game's whole fetch, answer parsing included, one at a time as the game makes them.
void BM_LeaderboardClientFetch(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    BenchBoard board;
    board.Fill(kBoardSize);
    HttpClient http;
    LeaderboardClient client(http, board.Base(), nullptr);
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
