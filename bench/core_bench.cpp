// Frame dispatch cost of the engine core, the load time of a 1 000-object scene file, destroying
// many objects of one class, and finding components by a base class or interface.
#include "support/TestScene.h"
#include "support/TestTypes.h"

#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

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
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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

/// The end-of-frame pass that destroys `count` objects of one class, requested in load order
/// (as a level's tiles go when it collapses): as roots of the scene, or in rows of 100 under
/// row objects that stay. Reported per destroyed object.
void DestroyManyOfOneClass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool inRows = state.range(1) != 0;
    TestScene t;
    std::vector<SceneObject*> rows;
    for (int i = 0; inRows && i < count / 100; ++i) rows.push_back(&t.Create("Row"));
    std::vector<SceneObject*> objects;
    objects.reserve(count);
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < count; ++i) {
            SceneObject& o = t.Create("Tile", inRows ? rows[i / 100] : nullptr);
            o.AddComponent<Idle>();
            objects.push_back(&o);
        }
        t.Step();
        for (SceneObject* o : objects) Destroy(*o);
        state.ResumeTiming();
        t.Step();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(DestroyManyOfOneClass)->ArgNames({"count", "inRows"})->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

struct IScored {
    virtual ~IScored() = default;
    virtual int Score() const = 0;
};
struct Shape : Component {};
struct Round : Shape, IScored {
    int Score() const override { return 1; }
};
struct Square : Shape {};
struct Star : Shape, IScored {
    int Score() const override { return 5; }
};
template <int N>
struct Filler : Component {};

template <int... N>
void AddFillers(SceneObject& o, std::integer_sequence<int, N...>) {
    (o.AddComponent<Filler<N>>(), ...);
}

/// A level-sized scene: 40 unrelated component classes on 400 objects, then 100 objects of
/// each of three classes derived from Shape (two of them also IScored).
void FillShapeScene(TestScene& t) {
    for (int i = 0; i < 10; ++i) AddFillers(t.Create("Filler"), std::make_integer_sequence<int, 40>{});
    for (int i = 0; i < 100; ++i) {
        t.Create("Square").AddComponent<Square>();
        t.Create("Round").AddComponent<Round>();
        t.Create("Star").AddComponent<Star>();
    }
    t.Step();
}

/// Find by the exact class, by a base class, and by an interface.
template <class T>
void FindByType(benchmark::State& state) {
    TestScene t;
    FillShapeScene(t);
    Scene& s = t.GetScene();
    for (auto _ : state) benchmark::DoNotOptimize(s.Find<T>());
}
BENCHMARK_TEMPLATE(FindByType, Round);
BENCHMARK_TEMPLATE(FindByType, Shape);
BENCHMARK_TEMPLATE(FindByType, IScored);

/// FindAll by a base class into a reused list (300 results).
void FindAllByBase(benchmark::State& state) {
    TestScene t;
    FillShapeScene(t);
    Scene& s = t.GetScene();
    std::vector<Shape*> out;
    for (auto _ : state) {
        out.clear();
        s.FindAll(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(FindAllByBase)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rk::test

BENCHMARK_MAIN();
