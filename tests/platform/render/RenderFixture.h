#pragma once

// A real engine with a real window (SDL's offscreen driver when there is no display, Xvfb or a
// desktop otherwise) drawing the fixture scene of tests/platform/render/content.

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rk::test {

inline std::string RenderContentDir() { return std::string(RK_SOURCE_DIR) + "/tests/platform/render/content"; }

/// Brightness of a pixel, 0..255.
inline float Luma(Image::Pixel p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; }

/// Mean absolute difference of two pictures of one size, per channel, 0..255.
inline float MeanDifference(const Image& a, const Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Empty()) return 255;
    double sum = 0;
    const size_t n = static_cast<size_t>(a.Width()) * static_cast<size_t>(a.Height()) * 4;
    for (size_t i = 0; i < n; ++i) sum += std::abs(int(a.Data()[i]) - int(b.Data()[i]));
    return static_cast<float>(sum / static_cast<double>(n));
}

/// Share of pixels (0..1) where some channel differs by more than `level` between two
/// pictures of one size; 1 when the sizes differ.
inline float ChangedShare(const Image& a, const Image& b, int level = 6) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Empty()) return 1;
    size_t changed = 0;
    const size_t n = static_cast<size_t>(a.Width()) * static_cast<size_t>(a.Height());
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.Data()[i * 4 + c]) - int(b.Data()[i * 4 + c])) > level) {
                ++changed;
                break;
            }
    return static_cast<float>(changed) / static_cast<float>(n);
}

/// Mean brightness step between neighbouring pixels, counting only steps of more than 3
/// levels (edges, not the dither): lower for a softer picture.
inline float Sharpness(const Image& image) {
    double sum = 0;
    const auto edge = [](float step) { return step > 3 ? step : 0.0f; };
    for (int y = 0; y + 1 < image.Height(); ++y)
        for (int x = 0; x + 1 < image.Width(); ++x) {
            const float here = Luma(image.At(x, y));
            sum += edge(std::abs(here - Luma(image.At(x + 1, y)))) + edge(std::abs(here - Luma(image.At(x, y + 1))));
        }
    return static_cast<float>(sum / (static_cast<double>(image.Width()) * image.Height()));
}

/// An engine with a window and the render module, the fixture scene loaded, every frame kept.
class RenderFixture {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    RenderFixture() {
        RegisterRenderTypes(types_);
        EngineConfig config;
        config.assetsDir = RenderContentDir();
        config.headless = false;
        engine_ = std::make_unique<Engine>(config, types_);
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.hidden = true;
        settings.resizable = false;
        settings.allowOffscreen = true;
        auto window = Window::Create(settings, windowError_);
        if (!window) return;
        render_ = &static_cast<RenderModule&>(engine_->AddModule(std::make_unique<RenderModule>(std::move(window))));
        render_->SetKeepFrames(true);
        loadError_ = engine_->Scenes().LoadNow("RenderFixture").value_or("");
    }

    /// Empty when the window, the renderer and the scene are ready; the reason otherwise.
    std::string Problem() const {
        if (!render_) return "no window: " + windowError_;
        if (!render_->StartError().empty()) return "renderer: " + render_->StartError();
        return loadError_;
    }

    Engine& GetEngine() { return *engine_; }
    Scene& GetScene() { return engine_->ActiveScene(); }
    RenderModule& Render() { return *render_; }
    SceneObject& Object(const char* path) { return *GetScene().FindObject(path); }
    Camera& GetCamera() { return *Object("/Camera").GetComponent<Camera>(); }

    /// Runs `frames` frames of 1/60 s and returns the last one drawn.
    const Image& Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->RunFrame(1.0f / 60.0f);
        return render_->LastFrame();
    }
    /// Stops game time (particles, trails and clouds hold still), so frames can be compared.
    void Freeze() {
        engine_->GetTime().SetTimeScale(0);
        Draw();
    }
    /// A copy of the next drawn frame.
    Image Snapshot(int frames = 1) { return Draw(frames); }

    /// The pixel of a world point in the last drawn frame.
    Image::Pixel PixelOf(Vec3 world, int radius = 1) {
        const Vec3 s = GetCamera().WorldToScreenPoint(world);
        return render_->LastFrame().Mean(static_cast<int>(s.x), static_cast<int>(s.y), radius);
    }

    /// Saves the last frame under the build folder for a person to look at.
    void Keep(const std::string& name) {
        const auto dir = std::filesystem::path(RK_BINARY_DIR) / "render-test";
        std::filesystem::create_directories(dir);
        (void)render_->LastFrame().SavePng((dir / (name + ".png")).string());
    }

private:
    TypeRegistry types_;
    std::unique_ptr<Engine> engine_;
    RenderModule* render_ = nullptr;
    std::string windowError_;
    std::string loadError_;
};

} // namespace rk::test
