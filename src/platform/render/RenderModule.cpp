#include "platform/render/RenderModule.h"

#include "PostChain.h"
#include "SceneRenderer.h"
#include "TexturesAhead.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShaker.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Window.h"

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace rk {

RenderModule::RenderModule() = default;

RenderModule::RenderModule(std::unique_ptr<Window> window) : window_(std::move(window)) {
    if (!window_) return;
    renderer_ = std::make_unique<SceneRenderer>();
    post_ = std::make_unique<PostChain>();
    if (auto error = renderer_->Init()) startError_ = *error;
    else if (auto postError = post_->Init()) startError_ = *postError;
    if (!startError_.empty()) {
        Log::Error("renderer: " + startError_);
        post_.reset();
        renderer_.reset();
    }
    graphics_.SetScreenRefreshRate(window_->RefreshRate());
    // A CPU rasteriser manages High's multisampling and texture filtering at a few frames per
    // second (see bench/render_bench.cpp); it starts at Medium, which keeps the shadows.
    if (window_->SoftwareRenderer()) graphics_.SetQualityLevel(1);
}

RenderModule::~RenderModule() {
    // GL objects go while the window's context still exists.
    post_.reset();
    renderer_.reset();
    window_.reset();
}

void RenderModule::HandleEvent(const SDL_Event& event) {
    if (window_) window_->HandleEvent(event);
}

float RenderModule::PaceFrame() {
    if (!window_) return pacer_.Pace(graphics_.TargetFrameRate(), 0);
    // Behind other windows or minimised nobody watches: a few frames a second, whatever the
    // settings, since a swap on a hidden window may not wait for the screen.
    if (window_->InBackground()) return pacer_.Pace(FramePacer::kBackgroundFrameRate, 0);
    int target = graphics_.FrameRateLimitLifted() ? 0 : graphics_.TargetFrameRate();
    // Vertical sync asked for but refused (a virtual display, some drivers): without a cap the
    // loop would spin as fast as the CPU allows, so it keeps to a ceiling well above any screen.
    if (target <= 0 && graphics_.VSyncCount() > 0 && vsyncInForce_ == 0) target = kVSyncFallbackFrameRate;
    return pacer_.Pace(target, vsyncInForce_);
}

void RenderModule::ScheduleScreenshot(std::string path, std::uint64_t frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame < 1 ? 1 : frame;
    screenshotDone_ = false;
    screenshotError_.reset();
}

void RenderModule::OnSceneCreated(Scene& scene) { scene.AddSystem(std::make_unique<RenderScene>()); }

void RenderModule::OnSceneBuilt(const std::vector<std::unique_ptr<SceneObject>>& roots) {
    if (renderer_) PrepareTextures(roots, renderer_->Textures());
}

RenderView RenderModule::ViewOf(Scene& scene, int width, int height) {
    RenderView v;
    v.width = width;
    v.height = height;
    cameras_.clear();
    scene.FindAll(cameras_);
    Camera* camera = nullptr;
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) {
            camera = c;
            break;
        }
    glm::mat4 view(1.0f), projection;
    if (camera) {
        camera->SetViewportSize({static_cast<float>(width), static_cast<float>(height)});
        view = camera->ViewMatrix();
        projection = camera->ProjectionMatrix();
        v.position = camera->Position();
        v.forward = camera->Forward();
        v.nearPlane = camera->nearClipPlane;
        v.farPlane = camera->farClipPlane;
        // The shake moves the drawn view in the camera's own axes: the inverse of the offset
        // transform, applied in view space.
        if (CameraShaker* shaker = CameraShaker::Of(scene)) {
            const Vec3 turn = glm::radians(shaker->RotationOffset());
            const Quat q = glm::angleAxis(turn.y, kUp) * glm::angleAxis(turn.x, kRight) * glm::angleAxis(turn.z, kForward);
            const glm::mat4 offset = glm::translate(glm::mat4(1.0f), shaker->PositionOffset()) * glm::mat4_cast(q);
            view = glm::inverse(offset) * view;
            const glm::mat4 world = glm::inverse(view);
            v.position = Vec3(world[3]);
            v.forward = glm::normalize(Vec3(world[2]));
        }
    } else {
        // No camera: a view from above the origin looking ahead, so the sky still shows.
        v.position = {0, 1.5f, -10};
        view = glm::lookAtLH(v.position, Vec3(0, 1, 0), kUp);
        projection =
            glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(width) / static_cast<float>(height), v.nearPlane, v.farPlane);
        v.forward = glm::normalize(Vec3(0, 1, 0) - v.position);
    }
    v.view = view;
    v.projection = projection;
    v.viewProjection = projection * view;
    return v;
}

void RenderModule::OnAttach(ModuleHost& host) { host.OfferGraphics(graphics_); }

void RenderModule::Render(ModuleHost& host) {
    if (!window_ || !renderer_) return;
    Scene& scene = host.ActiveScene();
    const RenderScene* drawables = RenderScene::Of(scene);
    if (!drawables) return;
    // Nobody sees a minimised window, and behind other windows the game is paused: no frame is
    // drawn, or one a second, until the window is back (the software rasteriser of a machine
    // without a GPU would otherwise keep its cores busy).
    if (window_->InBackground() && screenshotPath_.empty()) {
        if (window_->Minimised() || backgroundFrames_++ % FramePacer::kBackgroundFrameRate != 0) return;
    } else {
        backgroundFrames_ = 0;
    }
    // Before a screenshot of a late frame only its last frames are drawn, to fill what fills
    // over frames (the sky's cloud map, programs compiled on first use); nobody sees the rest,
    // and on a software rasteriser they would cost most of the run.
    constexpr std::uint64_t kScreenshotWarmFrames = 30;
    if (!screenshotPath_.empty() && !screenshotDone_ && host.GetTime().FrameCount() + kScreenshotWarmFrames < screenshotFrame_) return;
    vsyncInForce_ = window_->ApplyVSync(graphics_.VSyncCount());
    if (framesDrawn_ % 120 == 0) graphics_.SetScreenRefreshRate(window_->RefreshRate());
    ++framesDrawn_;

    const int width = std::max(1, window_->DrawableWidth()), height = std::max(1, window_->DrawableHeight());
    stats_.Reset();
    renderer_->SetPassClock(clock_.Enabled() ? &clock_ : nullptr);
    clock_.Start();
    lastView_ = ViewOf(scene, width, height);
    // Without a pass that reads the frame, it is drawn and tone-mapped straight into the window:
    // no HDR target to fill and no full-screen pass to copy it out.
    const bool toWindow = renderer_->CanDrawToWindow(graphics_) && !post_->HasPasses(scene, graphics_);
    renderer_->Draw(scene, *drawables, lastView_, graphics_, host.GetTime().GameTime(), stats_, toWindow);
    if (toWindow) post_->ReleaseTargets();
    else post_->Apply(scene, renderer_->Result(), lastView_, renderer_->Sun(), graphics_, stats_);
    clock_.Lap(stats_, FramePass::Post);
    if (overlay_) overlay_(host, width, height);
    clock_.Lap(stats_, FramePass::Overlay);

    const bool screenshotDue = !screenshotPath_.empty() && !screenshotDone_ && host.GetTime().FrameCount() >= screenshotFrame_;
    if (keepFrames_ || screenshotDue) {
        lastFrame_.Resize(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, lastFrame_.Data());
        lastFrame_.FlipRows();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (screenshotDue) {
        screenshotDone_ = true;
        screenshotError_ = lastFrame_.SavePng(screenshotPath_);
        host.RequestQuit();
    }
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (glErrors_++ == 0)
            Log::Error("renderer: GL error " + std::to_string(e) + " in frame " + std::to_string(host.GetTime().FrameCount()));
    window_->Present();
    clock_.Lap(stats_, FramePass::Present);
}

} // namespace rk
