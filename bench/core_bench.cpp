// Frame dispatch cost of the engine core, and the load time of a 1 000-object scene file.
#include "support/TestScene.h"
#include "support/TestTypes.h"

#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

namespace rk::test {
namespace {

struct Idle : Component {};
struct Ticker : Component {
    float t = 0;
    void OnFrame() override { t += GetTime().DeltaTime(); }
};

/// One frame of a scene of 10 000 objects, of which `updating` have a per-frame hook and the
/// rest an idle component. Reported per component per frame.
void FrameDispatch(benchmark::State& state) {
    const int objects = 10000;
    const int updating = static_cast<int>(state.range(0));
    TestScene t;
    for (int i = 0; i < objects; ++i) {
        SceneObject& o = t.Create("O");
        if (i < updating) o.AddComponent<Ticker>();
        else o.AddComponent<Idle>();
    }
    t.Step();
    for (auto _ : state) t.GetEngine().RunFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameDispatch)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// Loading the fixture scene of 1 000 objects (parse, build, resolve, creation calls).
void LoadThousandObjectScene(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    TestScene t;
    for (auto _ : state) {
        if (auto error = t.Load("Big")) state.SkipWithError(error->c_str());
    }
}
BENCHMARK(LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rk::test

BENCHMARK_MAIN();
