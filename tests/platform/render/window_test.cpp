#include "platform/render/Window.h"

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
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~ScopedUnset() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(WindowTest, WithoutADisplayAPlayersWindowIsRefusedInOneLinePointingToHeadless) {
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
    settings.allowOffscreen = true;
    auto window = Window::Create(settings, error);
    ASSERT_NE(window, nullptr) << error;
    // SDL's offscreen driver, unless an earlier window of this run started another one.
    EXPECT_FALSE(window->Driver().empty());
    EXPECT_EQ(window->DrawableWidth(), 320);
    EXPECT_EQ(window->DrawableHeight(), 200);
    EXPECT_NE(window->GlDescription().find("Core Profile"), std::string::npos) << window->GlDescription();
}

} // namespace
} // namespace rk
