#pragma once

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace rk {

struct DisplayMode;

/// How the game window opens.
struct WindowSettings {
    std::string title = "Rollkey";
    int width = 1280; ///< size in screen units (pixels on a normal screen)
    int height = 720;
    bool fullscreen = false; ///< borderless on the whole screen
    bool resizable = true;
    bool hidden = false; ///< draw without showing a window (screenshots, tests)
    /// With no display at all, draw into SDL's offscreen (EGL) surface instead of refusing:
    /// for screenshots and render tests. A player's run leaves it off, so that a missing
    /// display is reported instead of playing invisibly.
    bool allowOffscreen = false;
};

/// The game window with its OpenGL 3.3 core context (through libepoxy). High-DPI aware: the
/// drawable size in pixels may exceed the window's size in screen units. F11 or Alt+Enter
/// toggles full screen (see HandleEvent). It never shrinks below 640 × 360 screen units, so
/// the interface stays readable. SDL's video system, started by the first window,
/// stays up for the rest of the run.
class Window {
public:
    /// Opens a window; nullptr and `error` set to a one-line reason when it cannot (no display,
    /// no OpenGL 3.3).
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Shows the frame drawn into the default framebuffer.
    void Present();
    /// Size of the drawable in pixels (what the renderer draws).
    int DrawableWidth() const;
    int DrawableHeight() const;

    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    /// Takes window keys (F11 and Alt+Enter toggle full screen) and the window's focus and
    /// minimise events. Other events are ignored.
    void HandleEvent(const SDL_Event& event);
    /// True while the window is minimised or hidden, or from the moment it lost the focus to
    /// another window until it has it back: the frame pacer then runs a few frames a second.
    bool InBackground() const { return minimised_ || focusLost_; }
    /// True while the window is minimised or hidden: nothing of it can be seen.
    bool Minimised() const { return minimised_; }

    /// Brings the window to `wanted` when it differs from the mode asked for last (full screen
    /// on the desktop's resolution, or a window of the size asked for, shrunk to fit the
    /// screen), and returns the mode in force: a full-screen toggle by key since then shows in
    /// it, and a request asked for again is not re-applied over the player's keys.
    DisplayMode SyncDisplayMode(const DisplayMode& wanted);

    /// Applies a vertical sync count (0 off, 1 every refresh, 2 every second; where the driver
    /// refuses a count, the nearest it accepts). Returns the interval in force.
    int ApplyVSync(int count);
    /// The refresh rate of the window's screen in Hz, 0 when the system does not say.
    int RefreshRate() const;

    /// SDL's video driver ("x11", "wayland", "offscreen"...).
    const std::string& Driver() const { return driver_; }
    /// The GL version and renderer strings.
    const std::string& GlDescription() const { return glDescription_; }
    /// True when the GL renderer rasterises on the CPU (Mesa's llvmpipe or softpipe).
    bool SoftwareRenderer() const;

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool minimised_ = false;
    bool focusLost_ = false;
    int requestedWidth_ = 0, requestedHeight_ = 0;
    bool requestedFullscreen_ = false;
    int vsyncRequested_ = -1;
    int vsyncInForce_ = 0;
    std::string driver_;
    std::string glDescription_;
};

} // namespace rk
