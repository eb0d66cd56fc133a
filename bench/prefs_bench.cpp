// Throughput of the preference store on a real file: durable writes (each one committed and
// synced before it returns) and reads, with an in-memory store beside them for comparison.
// Rates are per second of wall time: a durable write spends most of its time waiting for the disk.

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

/// A store in a temporary folder of its own, removed with it.
class BenchStore {
public:
    explicit BenchStore(bool inMemory) {
        std::string pattern = (fs::temp_directory_path() / "rk-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        store_ = inMemory ? rk::PrefsStore::InMemory() : rk::PrefsStore::Open((dir_ / "prefs.sqlite").string());
    }
    ~BenchStore() {
        store_.reset();
        fs::remove_all(dir_);
    }
    rk::PrefsStore& operator*() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<rk::PrefsStore> store_;
};

void BM_SetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    int value = 0;
    for (auto _ : state) (*store).SetInt("Coins", ++value);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "in memory" : "file, durable");
}
BENCHMARK(BM_SetInt)->Arg(0)->Arg(1)->ArgName("memory")->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    (*store).SetInt("Coins", 1234);
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("Coins"));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "in memory" : "file");
}
BENCHMARK(BM_GetInt)->Arg(0)->Arg(1)->ArgName("memory")->UseRealTime();

void BM_GetString(benchmark::State& state) {
    BenchStore store(false);
    (*store).SetString("PlayerName", "Игрок номер один");
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetString("PlayerName"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetString)->UseRealTime();

void BM_HasKeyAbsent(benchmark::State& state) {
    BenchStore store(false);
    for (auto _ : state) benchmark::DoNotOptimize((*store).HasKey("TrailColorr"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HasKeyAbsent)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    rk::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
