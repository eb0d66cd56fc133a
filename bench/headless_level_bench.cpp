// Speed of a headless run of each shipped level with its winning recording, as
// `rollkey --headless --scene LevelN --input assets/recordings/LevelN.jsonl` plays it: the same
// modules, frames of the recording's durations, until the recording ends. Reported as simulated
// seconds per wall second over the whole run (loading the level is timed apart, in `load_ms`);
// the goal for the heaviest level, Level7, is at least 1 000. `cpu_sim_s_per_s` is the same
// against the processor time the run took, which a busy machine changes less. Each iteration plays the whole
// recording on a fresh engine and a fresh player's data; the counters are of the fastest run,
// as a busy machine only ever slows a run down.

#include "app/AppOptions.h"
#include "app/AppSetup.h"
#include "level_flow/WinController.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/setup/PlatformSetup.h"
#include "support/TempDir.h"
#include "support/TestScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

using namespace rk;
using namespace rk::test;
using Clock = std::chrono::steady_clock;

/// The processor time this thread has used, user and system.
double ThreadSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct RunTimes {
    double loadSeconds = 0;
    double runSeconds = 0;
    double runCpuSeconds = 0;
    double gameSeconds = 0;
    long frames = 0;
    bool won = false;
};

RunTimes PlayRecording(const std::string& level) {
    TempDir data;
    AppOptions options;
    options.headless = true;
    options.scene = level;
    options.assetsDir = ShippedContentDir();
    options.dataDir = data.Path().string();
    TypeRegistry types;
    RegisterAllTypes(types);
    RunTimes times;
    const auto start = Clock::now();
    auto engine = std::make_unique<Engine>(EngineConfigOf(options, true), types);
    AddHeadlessModules(*engine);
    AddNetModule(*engine);
    if (engine->Scenes().LoadNow(level)) return times;
    InputModule& input = *engine->GetModule<InputModule>();
    if (input.LoadScript(ShippedContentDir() + "/recordings/" + level + ".jsonl")) return times;
    const auto loaded = Clock::now();
    const double cpuStart = ThreadSeconds();
    while (!engine->QuitRequested()) {
        const std::optional<float> frame = input.NextScriptFrameDuration();
        if (!frame) break;
        engine->RunFrame(*frame);
        ++times.frames;
    }
    const auto end = Clock::now();
    times.runCpuSeconds = ThreadSeconds() - cpuStart;
    times.loadSeconds = std::chrono::duration<double>(loaded - start).count();
    times.runSeconds = std::chrono::duration<double>(end - loaded).count();
    times.gameSeconds = engine->GetTime().GameTime();
    times.won = LevelCompleted(engine->ActiveScene());
    return times;
}

void BM_HeadlessLevel(benchmark::State& state, const std::string& level) {
    RunTimes best;
    double bestCpu = 0;
    for (auto _ : state) {
        const RunTimes run = PlayRecording(level);
        if (best.runSeconds == 0 || run.runSeconds < best.runSeconds) best = run;
        if (bestCpu == 0 || run.runCpuSeconds < bestCpu) bestCpu = run.runCpuSeconds;
    }
    state.counters["sim_s_per_wall_s"] = best.runSeconds > 0 ? best.gameSeconds / best.runSeconds : 0;
    state.counters["cpu_sim_s_per_s"] = bestCpu > 0 ? best.gameSeconds / bestCpu : 0;
    state.counters["game_s"] = best.gameSeconds;
    state.counters["run_ms"] = best.runSeconds * 1e3;
    state.counters["load_ms"] = best.loadSeconds * 1e3;
    state.counters["frame_us"] = best.frames > 0 ? best.runSeconds * 1e6 / static_cast<double>(best.frames) : 0;
    state.counters["won"] = best.won ? 1 : 0;
}

const bool registered = [] {
    for (const std::string& level : ShippedLevels())
        benchmark::RegisterBenchmark(("BM_HeadlessLevel/" + level).c_str(), BM_HeadlessLevel, level)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
