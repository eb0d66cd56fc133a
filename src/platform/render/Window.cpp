/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps its state in step with the player
 * and the settings. Create does the steps in the order SDL needs: video system, GL attributes,
 * window, context, then the version check. Afterwards events update the focus, minimised and
 * full-screen flags, while SyncDisplayMode and ApplyVSync remember the last request, so calling
 * them repeatedly with the same values changes nothing.
 */
#include "platform/render/Window.h"

#include "platform/render/GraphicsSettings.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

namespace rk {

namespace {

/// The smallest window, in screen units: below it the interface's text would not read.
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 360;

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
    // Without a display, SDL would quietly pick its offscreen driver; a player's run asks for
    // a real window, so say what is missing instead. An explicit SDL_VIDEODRIVER is honoured.
    const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = chosenDriver && *chosenDriver;
    if (!HasDisplay() && !driverChosen && !settings.allowOffscreen) {
        error = "no display to open a window on (DISPLAY is not set); run with --headless to play without a window";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // Once started, the video system and its GL driver stay for the rest of the run: closing
    // a window does not stop them, since restarting them per window is slow and unloading the
    // GL driver strands memory it still holds.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    static bool glLibraryHeld = false;
    // Holds one extra reference to the GL library, so destroying the last window does not unload
    // it. A failure here is not fatal, and the next Create tries again.
    if (!glLibraryHeld) glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    // From here each early return destroys w, whose destructor releases whichever of the context
    // and window exist.
    std::unique_ptr<Window> w(new Window());
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Second check: a display variable may be set and yet SDL may have fallen back to a driver
    // that shows nothing.
    if ((w->driver_ == "offscreen" || w->driver_ == "dummy") && !settings.allowOffscreen && !driverChosen) {
        error =
            "no display to open a window on (SDL found only its " + w->driver_ + " driver); run with --headless to play without a window";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // The GL strings and version below can be read only with the context current on this thread.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (!settings.hidden) SDL_SetWindowMinimumSize(w->window_, kMinWidth, kMinHeight);
    w->fullscreen_ = settings.fullscreen;
    // Records the opening mode as already requested, so a first SyncDisplayMode with the same
    // values leaves the window alone.
    w->requestedFullscreen_ = settings.fullscreen;
    w->requestedWidth_ = settings.width;
    w->requestedHeight_ = settings.height;
    w->glDescription_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ", " +
        reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // epoxy reports the version as ten times the major number plus the minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the system offers " + w->glDescription_;
        return nullptr;
    }
    return w;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::SoftwareRenderer() const {
    return glDescription_.find("llvmpipe") != std::string::npos || glDescription_.find("softpipe") != std::string::npos;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::SetFullscreen(bool fullscreen) {
    // The flag follows only a successful switch, so after a refusal it still tells the mode in
    // force.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
}

void Window::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        default:
            break;
        }
        return;
    }
    // Repeats are ignored so that holding the key down toggles full screen once, not many times.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) SetFullscreen(!fullscreen_);
}

DisplayMode Window::SyncDisplayMode(const DisplayMode& wanted) {
    // Compared with the last request, not with fullscreen_: if the player leaves full screen by
    // F11 and the settings still ask for it, nothing is switched back.
    if (wanted.fullscreen != requestedFullscreen_) {
        requestedFullscreen_ = wanted.fullscreen;
        SetFullscreen(wanted.fullscreen);
    }
    if (wanted.width != requestedWidth_ || wanted.height != requestedHeight_) {
        requestedWidth_ = wanted.width;
        requestedHeight_ = wanted.height;
        // The minimum is applied first and the screen's usable area second: 5000 × 200 on a usable
        // 1920 × 1040 becomes 1920 × 360.
        int width = std::max(wanted.width, kMinWidth), height = std::max(wanted.height, kMinHeight);
        SDL_Rect usable;
        // The display index is negative on failure, in which case the first display is used. If
        // the bounds cannot be read, the size is not limited by the screen.
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0 && usable.w > 0 && usable.h > 0) {
            width = std::min(width, usable.w);
            height = std::min(height, usable.h);
        }
        // Kept for when full screen ends, if it is on now.
        SDL_SetWindowSize(window_, width, height);
        if (!fullscreen_) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Only the full-screen flag reports the real state; the size comes back as it was asked for,
    // even when the window was made smaller.
    DisplayMode now = wanted;
    now.fullscreen = fullscreen_;
    return now;
}

// Tries lower intervals until the driver accepts one: if 2 is refused and 1 accepted, it returns
// 1. The request is remembered apart from the result, so asking for 2 again returns 1 without
// retrying.
int Window::ApplyVSync(int count) {
    if (count == vsyncRequested_) return vsyncInForce_;
    int interval = count;
    while (interval > 0 && SDL_GL_SetSwapInterval(interval) != 0) --interval;
    // Reached when sync is off or each positive interval was refused; the loop itself never sets
    // 0.
    if (interval == 0) SDL_GL_SetSwapInterval(0);
    vsyncRequested_ = count;
    vsyncInForce_ = interval;
    return interval;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

} // namespace rk
