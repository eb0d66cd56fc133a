// The cost of a copy of a template: the shipped coin (colliders, wired listener, mesh and
// material) and the fixture crate (references inside the template), built detached and
// instantiated into a scene.
#include "support/TestScene.h"

#include "platform/core/Log.h"
#include "platform/data/ContentLibrary.h"

#include <benchmark/benchmark.h>

namespace rk::test {
namespace {

TestSceneOptions OptionsFor(const std::string& name) { return {.assetsDir = name == "Coin" ? ShippedContentDir() : FixtureContentDir()}; }

/// One detached copy of a template (what every Instantiate starts with), destroyed again.
void BuildTemplate(benchmark::State& state, const std::string& name) {
    Log::SetEchoToStderr(false);
    TestScene t(OptionsFor(name));
    const ObjectTemplate& source = t.GetEngine().Content().Template(name);
    for (auto _ : state) {
        std::unique_ptr<SceneObject> copy = source.Build();
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK_CAPTURE(BuildTemplate, Coin, std::string("Coin"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BuildTemplate, Crate, std::string("Crate"))->Unit(benchmark::kMicrosecond);

/// Scene::Instantiate of a template (copy, attach, creation calls); the copies are destroyed
/// every 100 instances, outside the timing.
void InstantiateTemplate(benchmark::State& state, const std::string& name) {
    Log::SetEchoToStderr(false);
    TestScene t(OptionsFor(name));
    const ObjectTemplate& source = t.GetEngine().Content().Template(name);
    std::vector<SceneObject*> made;
    for (auto _ : state) {
        made.push_back(&t.GetScene().Instantiate(source, Vec3(0, 1, 0), IdentityQuat()));
        if (made.size() == 100) {
            state.PauseTiming();
            for (SceneObject* o : made) t.GetScene().Destroy(*o);
            made.clear();
            t.Step();
            state.ResumeTiming();
        }
    }
}
BENCHMARK_CAPTURE(InstantiateTemplate, Coin, std::string("Coin"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InstantiateTemplate, Crate, std::string("Crate"))->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rk::test

BENCHMARK_MAIN();
