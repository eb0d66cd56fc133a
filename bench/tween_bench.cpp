// Cost of TweenManager::Advance with many running tweens, reported as time per tween per
// frame. The tweens loop forever so their count stays constant: the steady state of a scene
// full of fades and moves. allocs_per_frame counts the heap allocations made inside Advance
// (this program counts every allocation), which should read 0.

#include "platform/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> gAllocations{0};

// Out of line, so the compiler does not pair the replaced operators with malloc and free.
[[gnu::noinline]] void* CountedAllocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void CountedFree(void* p) noexcept { std::free(p); }
} // namespace

void* operator new(std::size_t size) {
    if (void* p = CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }

namespace {

/// Runs one Advance of a 60 Hz frame per iteration; reports time per tween and allocations.
void AdvanceLoop(benchmark::State& state, rk::TweenManager& tweens, std::vector<float>& values, const char* perName) {
    tweens.Advance(0.016f, 0.016f);
    const long before = gAllocations.load();
    for (auto _ : state) {
        tweens.Advance(0.016f, 0.016f);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    const long made = gAllocations.load() - before;
    state.counters[perName] =
        benchmark::Counter(static_cast<double>(values.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

/// state.range(0) float tweens, each writing its own value, looping back and forth.
void BM_AdvanceFloatTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    rk::TweenManager tweens;
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + static_cast<float>(i % 7) * 0.1f)
            .SetLoops(-1, rk::LoopType::Yoyo);
    }
    AdvanceLoop(state, tweens, values, "per_tween");
}
BENCHMARK(BM_AdvanceFloatTweens)->Arg(1000)->Arg(10000);

/// The same count of two-move sequences looping forever (a moving platform's shape).
void BM_AdvanceSequences(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    rk::TweenManager tweens;
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        auto get = [v] { return *v; };
        auto set = [v](float x) { *v = x; };
        tweens.NewSequence()
            .Append(tweens.To(get, set, 1.0f, 1.0f).SetEase(rk::Ease::InOutQuad))
            .Append(tweens.To(get, set, 0.0f, 1.0f).SetEase(rk::Ease::InOutQuad))
            .SetLoops(-1);
    }
    AdvanceLoop(state, tweens, values, "per_sequence");
}
BENCHMARK(BM_AdvanceSequences)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
