// Cost per frame of a canvas of 500 fading widgets: layout, hit tests and drawing.
#include "support/TestScene.h"

#include "platform/core/Log.h"
#include "platform/input/InputModule.h"
#include "platform/render/Window.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFade.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Every allocation of this program is counted, so the frame benchmarks can report how many a steady frame makes (the engine's rule: none).
namespace {
long long allocations = 0;
}
// Out of line, so the compiler pairs them as replaced operators, not as malloc and free.
__attribute__((noinline)) void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rk::test {
namespace {

using namespace rk::ui;

/// 500 widgets in a 1920 × 1080 canvas on a 1280 × 720 window: 100 buttons (a rounded image
/// and a label each), 200 plain or sprite images and 100 texts (half of them Russian), in a grid.
struct FadingCanvas {
    TestScene ts;
    UiSystem* ui = nullptr;
    std::vector<Graphic*> graphics;

    FadingCanvas() {
        Log::SetEchoToStderr(false);
        Engine& engine = ts.GetEngine();
        if (!engine.GetModule<InputModule>()) engine.AddModule(std::make_unique<InputModule>());
        if (!engine.GetModule<UiModule>()) engine.AddModule(std::make_unique<UiModule>());
        ui = UiSystem::Of(ts.GetScene());
        Canvas& canvas = MakeCanvas(ts.GetScene(), "Canvas");
        SceneObject* root = &canvas.Owner();
        int n = 0;
        const auto cell = [&] {
            const int i = n++;
            return Vec2{20.0f + static_cast<float>(i % 20) * 95, 20.0f + static_cast<float>(i / 20) * 42};
        };
        for (int i = 0; i < 100; ++i) {
            Button& b = MakeButton(ts.GetScene(), "Button", root, {0, 0}, cell(), {90, 38}, "Play", 16);
            graphics.push_back(b.targetGraphic.Get());
            graphics.push_back(b.Owner().Child(0).GetComponent<Text>());
        }
        for (int i = 0; i < 200; ++i)
            graphics.push_back(&MakeImage(ts.GetScene(), "Icon", root, {0, 0}, cell(), {90, 38}, {0.2f, 0.5f, 0.9f, 1},
                                          i % 2 ? Sprite::Builtin("Circle") : nullptr));
        for (int i = 0; i < 100; ++i)
            graphics.push_back(
                &MakeText(ts.GetScene(), "Label", root, {0, 0}, cell(), {90, 38}, i % 2 ? "Монеты: 12" : "Coins: 12", 18, {1, 1, 1, 1}));
        ts.Step();
    }

    /// Every widget at a new alpha, as 500 fades in flight.
    void Fade(int frame) {
        for (size_t i = 0; i < graphics.size(); ++i)
            graphics[i]->SetAlpha(0.5f + 0.5f * std::sin(0.05f * static_cast<float>(frame) + static_cast<float>(i)));
    }
};

/// Fading, one layout pass, one pointer move (hit test and hover), and the frame's geometry.
void UiFrameFading500(benchmark::State& state) {
    FadingCanvas c;
    int frame = 0;
    for (int warm = 0; warm < 3; ++warm) c.ui->BuildDrawList();
    const long long before = allocations;
    for (auto _ : state) {
        c.Fade(frame++);
        c.ui->PointerMove({static_cast<float>(frame % 1280), 360});
        c.ui->BuildDrawList();
        benchmark::DoNotOptimize(c.ui->DrawList().Vertices().data());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    state.counters["widgets"] = static_cast<double>(c.ui->GraphicCount());
    state.counters["vertices"] = static_cast<double>(c.ui->DrawList().Vertices().size());
}
BENCHMARK(UiFrameFading500)->Unit(benchmark::kMicrosecond);

/// The parts alone: a layout pass; a hit test (which lays out first); building the geometry.
void UiLayout500(benchmark::State& state) {
    FadingCanvas c;
    for (auto _ : state) c.ui->UpdateLayout();
}
BENCHMARK(UiLayout500)->Unit(benchmark::kMicrosecond);

void UiHitTest500(benchmark::State& state) {
    FadingCanvas c;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(c.ui->GraphicAt({static_cast<float>(i++ % 1280), 700}));
}
BENCHMARK(UiHitTest500)->Unit(benchmark::kMicrosecond);

/// A whole engine frame with 500 looping alpha tweens on the widgets and the geometry built.
void UiEngineFrameTweened500(benchmark::State& state) {
    FadingCanvas c;
    for (Graphic* g : c.graphics) FadeAlpha(c.ts.GetEngine().Tweens(), *g, 0.1f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    for (int warm = 0; warm < 3; ++warm) {
        c.ts.GetEngine().RunFrame(1.0f / 60.0f);
        c.ui->BuildDrawList();
    }
    const long long before = allocations;
    for (auto _ : state) {
        c.ts.GetEngine().RunFrame(1.0f / 60.0f);
        c.ui->BuildDrawList();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(UiEngineFrameTweened500)->Unit(benchmark::kMicrosecond);

/// Drawing the 500 fading widgets with OpenGL in an offscreen window (Mesa's software
/// renderer here, so this mostly measures llvmpipe's fill rate), glFinish included.
void UiGlDraw500(benchmark::State& state) {
    WindowSettings settings;
    settings.hidden = true;
    settings.allowOffscreen = true;
    std::string error;
    auto window = Window::Create(settings, error);
    if (!window) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    FadingCanvas c;
    const Vec2 screen{static_cast<float>(window->DrawableWidth()), static_cast<float>(window->DrawableHeight())};
    c.ui->SetScreenSize(screen);
    UiRenderer renderer;
    std::vector<std::uint8_t> pixel;
    int frame = 0;
    for (auto _ : state) {
        c.Fade(frame++);
        c.ui->BuildDrawList();
        renderer.Draw(c.ui->DrawList(), screen);
        UiRenderer::ReadPixels(1, 1, pixel); // waits for the drawing to finish
    }
}
BENCHMARK(UiGlDraw500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rk::test

BENCHMARK_MAIN();
