// Frame time of a level-like scene drawn by the real renderer into a 1280 × 720 window (SDL's
// offscreen driver without a display, or Xvfb), on Mesa's software rasteriser here: a grass
// field, a course of about 200 platforms, walls, pillars, ramps and coins, the ball with its
// trail, two particle systems, a sun and four point lights, sky and fog. One case per quality
// level with the desktop family, the mobile family at High, and High with every image effect.
// Counters: draw calls and triangles per frame (shadow pass and post-effects included).
// Set RK_RENDER_BENCH_SHOTS=DIR to save each case's last frame as DIR/<case>.png.

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShaker.h"
#include "platform/render/Fog.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MobilePostProcessing.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Sky.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace rk;

/// The engine with a window and the level; made once per benchmark case.
class BenchLevel {
public:
    // If no window can be made, this returns early with render_ and ball_ still null, so callers
    // must find Error() empty before using anything else. A renderer that fails to start also sets
    // error_, but the level is still built.
    BenchLevel() {
        RegisterRenderTypes(types_);
        EngineConfig config;
        config.assetsDir = std::string(RK_SOURCE_DIR) + "/assets";
        config.headless = false;
        engine_ = std::make_unique<Engine>(config, types_);
        WindowSettings settings;
        settings.hidden = true;
        settings.resizable = false;
        settings.allowOffscreen = true;
        auto window = Window::Create(settings, error_);
        if (!window) return;
        render_ = &static_cast<RenderModule&>(engine_->AddModule(std::make_unique<RenderModule>(std::move(window))));
        if (!render_->StartError().empty()) error_ = render_->StartError();
        // With vertical sync on, frame times would include the wait for the display.
        render_->Graphics().SetVSyncCount(0);
        Build(engine_->NewEmptyScene("BenchLevel"));
    }

    const std::string& Error() const { return error_; }
    RenderModule& Render() { return *render_; }
    Engine& GetEngine() { return *engine_; }
    Scene& GetScene() { return engine_->ActiveScene(); }

    /// Rolls the ball one frame further along its lap and draws the frame.
    void Frame() {
        // A fixed step instead of the clock makes the ball's path depend on the frame count alone,
        // so slow and fast machines draw the same sequence.
        t_ += 1.0f / 60.0f;
        // A circle of radius 6 around (0, 1, 4). One lap takes 2π / 0.7, about 9 s of scene time
        // or 539 frames.
        ball_->SetPosition({std::sin(t_ * 0.7f) * 6, 1.0f, 4 + std::cos(t_ * 0.7f) * 6});
        engine_->RunFrame(1.0f / 60.0f);
    }

    void SetFamily(ShaderFamily family) {
        for (MeshRenderer* r : GetScene().FindAll<MeshRenderer>()) r->GetMaterial().shader = family;
    }
    void SetEffects(bool on) {
        SceneObject& camera = *GetScene().FindObject("/Camera");
        // Build() adds the effects disabled, hence the search that includes inactive ones. Those
        // of kind Blur keep the state they have.
        for (auto* effect : GetScene().FindAll<ImageEffect>(FindInactive::Yes))
            if (effect->EffectKind() != ImageEffect::Kind::Blur) effect->SetEnabled(on);
        (void)camera;
    }
    // Does nothing unless the variable is set and not empty. The name becomes the file name, so it
    // must be unique per case.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("RK_RENDER_BENCH_SHOTS");
        if (!dir || !*dir) return;
        // Frames are kept only for the one extra frame drawn here, so the measured frames don't
        // pay for it.
        render_->SetKeepFrames(true);
        Frame();
        (void)render_->LastFrame().SavePng(std::string(dir) + "/" + name + ".png");
        render_->SetKeepFrames(false);
    }

private:
    // Angles are in degrees. Object names are material and mesh, such as "Floor Cube", and repeat
    // along the course, so they don't identify one object.
    SceneObject& Put(Scene& scene, const char* mesh, const char* material, Vec3 position, Vec3 scale, Vec3 euler = {0, 0, 0}) {
        SceneObject& o = scene.CreateObject(std::string(material) + " " + mesh);
        o.SetPositionAndRotation(position, QuatFromEuler(euler));
        o.SetLocalScale(scale);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Builtin(mesh);
        r.SetMaterial(engine_->Content().Shared<MaterialLibrary>().Get(material));
        return o;
    }

    void Build(Scene& scene) {
        scene.CreateObject("Sky").AddComponent<Sky>();
        scene.CreateObject("Fog").AddComponent<Fog>();
        SceneObject& sun = scene.CreateObject("Sun");
        sun.SetRotation(QuatFromEuler({48, -35, 0}));
        sun.AddComponent<Light>().intensity = 1.25f;

        Put(scene, "Plane", "Grass", {0, -0.02f, 20}, {30, 1, 30});
        // The course: a winding path of platform tiles with low walls and pillars beside it,
        // ramps between levels, coins above it.
        for (int i = 0; i < 120; ++i) {
            // An angle in radians that drives both the sideways swing and the turn of the tile.
            const float a = static_cast<float>(i) * 0.11f;
            // The swing widens from 8 to about 22 units along the course, and the height rises by
            // 0.5 every 30 tiles. Tile 60 has a = 6.6, so x = sin(6.6) * 15.2, about 4.7, y = 1
            // and z = 50.
            const Vec3 p(std::sin(a) * (8 + static_cast<float>(i) * 0.12f), std::floor(static_cast<float>(i) / 30.0f) * 0.5f,
                         static_cast<float>(i) * 0.9f - 4);
            Put(scene, "Cube", i % 9 == 0 ? "Wood" : "Floor", p, {2.4f, 0.4f, 1.0f}, {0, glm::degrees(a) * 0.3f, 0});
            // The offsets of walls, pillars and coins follow the world axes, not the tile's turn.
            // The 120 tiles get 30 walls, 20 pillars and 40 coins, 210 objects in all; every
            // twelfth tile carries all three.
            if (i % 4 == 0) Put(scene, "Cube", "Wall", p + Vec3(1.6f, 0.6f, 0), {0.3f, 1.2f, 1.0f});
            if (i % 6 == 0) Put(scene, "Cylinder", "Stone", p + Vec3(-1.8f, 1.0f, 0), {0.5f, 1.2f, 0.5f});
            if (i % 3 == 0) Put(scene, "Torus", "Gold", p + Vec3(0, 1.0f, 0), {0.6f, 0.6f, 0.6f}, {90, 0, 0});
        }
        for (int i = 0; i < 6; ++i)
            Put(scene, "Cube", "Metal", {-6.0f + 2.4f * static_cast<float>(i), 0.3f, 10}, {2, 0.2f, 4}, {-12, 0, 0});
        Put(scene, "Sphere", "Glass", {3, 1.2f, 6}, {2, 2, 2});
        // The lamps stand 4 apart with a range of 6, so neighbouring lights overlap.
        for (int i = 0; i < 4; ++i) {
            SceneObject& lamp = Put(scene, "Sphere", "Glow", {-6.0f + 4.0f * static_cast<float>(i), 1.5f, 14}, {0.3f, 0.3f, 0.3f});
            auto& l = lamp.AddComponent<Light>();
            l.lightType = LightType::Point;
            l.color = {0.3f, 0.9f, 1, 1};
            l.intensity = 2;
            l.range = 6;
        }

        ball_ = &Put(scene, "Sphere", "Ball", {0, 1, 0}, {1, 1, 1});
        auto& trail = ball_->AddComponent<TrailRenderer>();
        // Keys are value first, then position: opacity goes from 0 up to 0.8 at 0.3 and back to 0
        // at the end.
        trail.colorGradient.SetKeys({{{1, 0.8f, 0.3f, 1}, 0}, {{1, 0.3f, 0.1f, 1}, 1}}, {{0, 0}, {0.8f, 0.3f}, {0, 1}});
        // One emitter blends additively and the other by alpha, so each frame has both kinds.
        for (int k = 0; k < 2; ++k) {
            SceneObject& emitter = scene.CreateObject("Sparks");
            emitter.SetPosition({k == 0 ? -4.0f : 5.0f, 0.3f, 8});
            auto& ps = emitter.AddComponent<ParticleSystem>();
            ps.startColor = k == 0 ? Rgba{1, 0.85f, 0.3f, 1} : Rgba{0.5f, 0.8f, 1, 1};
            ps.emission.rateOverTime = 60;
            ps.blend = k == 0 ? BlendMode::Additive : BlendMode::Alpha;
            ps.gravityModifier = 0.2f;
        }

        SceneObject& camera = scene.CreateObject("Camera");
        camera.SetPositionAndRotation({0, 6.5f, -9}, QuatFromEuler({24, 0, 0}));
        camera.AddComponent<Camera>();
        camera.AddComponent<CameraShaker>();
        // Effects start disabled so that the other variants run without them; SetEffects()
        // switches them on.
        camera.AddComponent<AmbientObscurance>().SetEnabled(false);
        camera.AddComponent<DepthOfField>().SetEnabled(false);
        camera.AddComponent<SunShafts>().SetEnabled(false);
        camera.AddComponent<Bloom>().SetEnabled(false);
        camera.AddComponent<ColorCorrection>().SetEnabled(false);
    }

    // Declared before engine_, which is built with a reference to it, so that it is destroyed
    // after the engine.
    TypeRegistry types_;
    std::unique_ptr<Engine> engine_;
    RenderModule* render_ = nullptr;
    SceneObject* ball_ = nullptr;
    std::string error_;
    float t_ = 0;
};

void RunFrames(benchmark::State& state, BenchLevel& level, const std::string& name) {
    // Five untimed frames keep first-use work out of the measurement.
    for (int i = 0; i < 5; ++i) level.Frame();
    for (auto _ : state) level.Frame();
    // Read before Shot(), which draws another frame.
    const RenderStats& stats = level.Render().Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    // A rate is divided by the measured time: 120 frames in 3 s give 40.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(name);
    level.Shot(name);
}

// The library may call this several times per case while it settles the iteration count. Each call
// builds a new level, outside the timed loop, and rewrites the same screenshot if those are on.
void BM_LevelFrame(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    BenchLevel level;
    if (!level.Error().empty()) {
        state.SkipWithError(level.Error().c_str());
        return;
    }
    const int quality = static_cast<int>(state.range(0));
    const int variant = static_cast<int>(state.range(1)); // 0 desktop, 1 mobile family, 2 every image effect
    level.Render().Graphics().SetQualityLevel(quality);
    if (variant == 1) level.SetFamily(ShaderFamily::Mobile);
    if (variant == 2) level.SetEffects(true);
    // Must follow SetQualityLevel(), as the label takes the name of the level now in force.
    const std::string name = level.Render().Graphics().CurrentLevel().name + (variant == 1 ? "-mobile" : variant == 2 ? "-effects" : "");
    RunFrames(state, level, name);
}
// Wall time is used because the software rasteriser can work on other threads, which the calling
// thread's processor time would miss.
BENCHMARK(BM_LevelFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->ArgNames({"quality", "variant"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
