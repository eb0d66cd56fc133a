/*
 * Tests window creation with and without a display, and how a window follows events and requested
 * display modes. Environment variables are cleared for a test's duration to imitate a machine
 * without a display. Events are built by hand and passed straight to the window, so no real window
 * manager has to act. Expectations that depend on the video driver are read from the window
 * instead of being fixed.
 */
#include "platform/render/Window.h"

#include "platform/render/GraphicsSettings.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace rk {
namespace {

/// Clears a variable of the environment for one test and puts it back afterwards.
class ScopedUnset {
public:
    explicit ScopedUnset(const char* name) : name_(name) {
        // The value is copied before the variable is removed, because the pointer from getenv may
        // not survive that. An empty optional means that it was not set, which differs from set
        // but empty.
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~ScopedUnset() {
        // A variable that was not set before stays unset.
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(WindowTest, WithoutADisplayAPlayersWindowIsRefusedInOneLinePointingToHeadless) {
    // All three are cleared, so that SDL finds neither an X11 nor a Wayland display, nor a driver
    // chosen by name.
    ScopedUnset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    std::string error;
    WindowSettings settings;
    EXPECT_EQ(Window::Create(settings, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(WindowTest, WithoutADisplayAScreenshotWindowDrawsOffscreen) {
    ScopedUnset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    std::string error;
    WindowSettings settings;
    settings.width = 320;
    settings.height = 200;
    settings.hidden = true;
    // This setting and the hidden one are what differ in kind from the refused window above, which
    // keeps the defaults.
    settings.allowOffscreen = true;
    auto window = Window::Create(settings, error);
    ASSERT_NE(window, nullptr) << error;
    // SDL's offscreen driver, unless an earlier window of this run started another one.
    EXPECT_FALSE(window->Driver().empty());
    EXPECT_EQ(window->DrawableWidth(), 320);
    EXPECT_EQ(window->DrawableHeight(), 200);
    EXPECT_NE(window->GlDescription().find("Core Profile"), std::string::npos) << window->GlDescription();
}

std::unique_ptr<Window> SmallOffscreenWindow() {
    std::string error;
    WindowSettings settings;
    settings.width = 320;
    settings.height = 200;
    settings.hidden = true;
    settings.allowOffscreen = true;
    auto window = Window::Create(settings, error);
    // Not an ASSERT, which returns without a value and so cannot be used in a function that
    // returns one. Callers assert on the result themselves.
    EXPECT_NE(window, nullptr) << error;
    return window;
}

void Send(Window& window, SDL_WindowEventID id) {
    // Zeroed first, so the fields that are not set below have a defined value.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    window.HandleEvent(e);
}

// The frame pacer slows a window in the background to a few frames a second, and the
// renderer draws nothing of a minimised one.
TEST(WindowTest, LosingTheFocusOrBeingMinimisedPutsTheWindowInTheBackgroundUntilItIsBack) {
    auto window = SmallOffscreenWindow();
    ASSERT_TRUE(window);
    struct Case {
        const char* name;
        SDL_WindowEventID event;
        bool background, minimised;
    };
    // The rows are one sequence on the same window and depend on their order: restoring leaves it
    // in the background only because the first row took the focus away.
    const Case cases[] = {
        {"another window took the focus", SDL_WINDOWEVENT_FOCUS_LOST, true, false},
        {"then minimised", SDL_WINDOWEVENT_MINIMIZED, true, true},
        {"restored, still without the focus", SDL_WINDOWEVENT_RESTORED, true, false},
        {"the focus back", SDL_WINDOWEVENT_FOCUS_GAINED, false, false},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, true, true},
        {"shown", SDL_WINDOWEVENT_SHOWN, false, false},
        {"moved: nothing changes", SDL_WINDOWEVENT_MOVED, false, false},
    };
    EXPECT_FALSE(window->InBackground()) << "a new window is in front";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(*window, c.event);
        EXPECT_EQ(window->InBackground(), c.background);
        EXPECT_EQ(window->Minimised(), c.minimised);
    }
}

TEST(WindowTest, TheDisplayModeAskedForIsAppliedOnceAndAFullScreenKeyShowsInIt) {
    auto window = SmallOffscreenWindow();
    ASSERT_TRUE(window);
    DisplayMode wanted{false, 640, 400};
    // Returns the mode now in effect, which must match the request the first time it is made.
    DisplayMode now = window->SyncDisplayMode(wanted);
    EXPECT_EQ(now, wanted);
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    window->HandleEvent(f11);
    const bool toggled = window->Fullscreen(); // where the driver has a full screen
    now = window->SyncDisplayMode(wanted); // asked for again: the key's choice stays
    // Applying the request again would turn full screen off and fail here wherever the key had
    // turned it on. Without driver support both values are false.
    EXPECT_EQ(now.fullscreen, toggled);
    EXPECT_EQ(now.width, 640);
}

} // namespace
} // namespace rk
