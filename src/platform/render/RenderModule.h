#pragma once

#include "platform/engine/EngineModule.h"
#include "platform/render/FramePacer.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/Image.h"
#include "platform/render/PassClock.h"
#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace rk {

class Camera;
class Engine;
class PostChain;
class Scene;
class SceneRenderer;
class Window;

/// The engine's rendering: every scene gets a RenderScene (so renderers, lights, trails and
/// particles register and keep their state in every run), and in windowed runs each frame's
/// step 7 draws the active scene through its first active, enabled Camera (shaken by the
/// CameraShaker instance), runs the post-effects and presents; a window in the background
/// (Window::InBackground) runs a few frames a second and draws one a second, none while minimised. Without a window (headless
/// runs) nothing touches SDL or GL, and the graphics settings are kept all the same.
///
/// A windowed loop, as the app runs it:
///     std::string error;
///     auto window = Window::Create(settings, error);        // nullptr: print `error`, exit 1
///     auto& render = static_cast<RenderModule&>(engine.AddModule(std::make_unique<RenderModule>(std::move(window))));
///     if (!render.StartError().empty()) ...                // GL programs did not build
///     Subscription s = input.SubscribeEvents([&render](const SDL_Event& e) { render.HandleEvent(e); });
///     render.SetOverlay([&ui](ModuleHost& h, int w, int ht) { ui.DrawOverlay(h, w, ht); });  // interface on top
///     render.ScheduleScreenshot(file, frames);             // optional: save frame N and quit
///     while (!engine.QuitRequested()) engine.RunFrame(render.PaceFrame());
class RenderModule : public EngineModule {
public:
    /// Headless: state only, nothing drawn.
    RenderModule();
    /// Windowed: draws into `window` (which it keeps); starts at Medium quality on a CPU rasteriser.
    explicit RenderModule(std::unique_ptr<Window> window);
    ~RenderModule() override;

    GraphicsSettings& Graphics() { return graphics_; }
    Window* GetWindow() const { return window_.get(); }
    bool HasWindow() const { return window_ != nullptr; }
    /// Empty, or why the renderer could not start (the window then shows nothing).
    const std::string& StartError() const { return startError_; }

    /// What to draw over the finished 3D picture (the interface and the debug overlay): called
    /// every drawn frame with the default framebuffer bound and its size in pixels, before the
    /// frame is read back for a screenshot and presented.
    void SetOverlay(std::function<void(ModuleHost& host, int width, int height)> draw) { overlay_ = std::move(draw); }
    /// Window keys (full-screen toggle); hand it every SDL event of the frame.
    void HandleEvent(const SDL_Event& event);
    /// The frame limiter: waits as the target frame rate asks (vertical sync off) and returns
    /// the real seconds since the previous call, for Engine::RunFrame. When vertical sync is
    /// asked for but the window cannot have it and no target is set, frames keep to
    /// kVSyncFallbackFrameRate.
    float PaceFrame();
    /// The frame rate cap of a window whose vertical sync was refused.
    static constexpr int kVSyncFallbackFrameRate = 240;

    /// Saves frame `frame` (Time::FrameCount, the first frame is 1) as a PNG file at `path`
    /// once drawn, then asks the engine to quit.
    void ScheduleScreenshot(std::string path, std::uint64_t frame);
    /// True once the scheduled screenshot was attempted; its error, if it failed.
    bool ScreenshotDone() const { return screenshotDone_; }
    const std::optional<std::string>& ScreenshotError() const { return screenshotError_; }
    /// Keeps a copy of every drawn frame for LastFrame (tests, tools; costs a read-back).
    void SetKeepFrames(bool keep) { keepFrames_ = keep; }
    /// The last frame kept (see SetKeepFrames and ScheduleScreenshot); empty before.
    const Image& LastFrame() const { return lastFrame_; }
    /// What the last drawn frame cost.
    const RenderStats& Stats() const { return stats_; }
    /// Times each pass of the frames drawn from now on into Stats().passMs, waiting for the GPU
    /// after each (slower frames; for measuring where a frame goes).
    void SetPassTiming(bool on) { clock_.SetEnabled(on); }
    /// The view the last frame was drawn from.
    const RenderView& LastView() const { return lastView_; }
    /// GL errors seen after drawn frames so far (the first one of a run is logged).
    int GlErrorCount() const { return glErrors_; }

    void OnSceneCreated(Scene& scene) override; // adds the scene's RenderScene
    void OnSceneBuilt(const std::vector<std::unique_ptr<SceneObject>>& roots) override; // makes their textures' pixels meanwhile
    void OnAttach(ModuleHost& host) override; // offers its graphics settings
    void Render(ModuleHost& host) override; // draws, overlays, reads back, presents (windowed)

private:
    RenderView ViewOf(Scene& scene, int width, int height);

    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<PostChain> post_;
    GraphicsSettings graphics_;
    FramePacer pacer_;
    std::string startError_;
    RenderStats stats_;
    PassClock clock_;
    RenderView lastView_;
    Image lastFrame_;
    bool keepFrames_ = false;
    std::string screenshotPath_;
    std::uint64_t screenshotFrame_ = 0;
    bool screenshotDone_ = false;
    std::optional<std::string> screenshotError_;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t backgroundFrames_ = 0; ///< frames run since the window went to the background
    int glErrors_ = 0;
    int vsyncInForce_ = 0;
    std::vector<Camera*> cameras_;
    std::function<void(ModuleHost&, int, int)> overlay_;
};

} // namespace rk
