/*
 * Shows and changes the display mode and vertical sync, with the graphics settings as the source
 * of truth for both. A click reads the value in force, changes one part, and writes the result to
 * the settings and the store. Refresh then copies the settings into shown_ and shownVSync_, and
 * OnFrame compares against these to notice changes made elsewhere. The static loaders read the
 * store without needing a page.
 */
#include "settings_ui/DisplayPage.h"

#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Button.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <string>

namespace rk {

namespace {
std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }
} // namespace

void DisplayPage::Describe(TypeBuilder<DisplayPage>& t) {
    t.Field("fontSize", &DisplayPage::fontSize)
        .Method("SetFullscreen", &DisplayPage::SetFullscreen)
        .Method("NextWindowSize", &DisplayPage::NextWindowSize)
        .Method("SetVSync", &DisplayPage::SetVSync);
}

const std::vector<Vec2>& DisplayPage::WindowSizes() {
    static const std::vector<Vec2> sizes = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return sizes;
}

// Width and height are accepted only as a pair: a stored 1920 x 100 keeps both defaults, while the
// full-screen flag is still used.
DisplayMode DisplayPage::SavedMode(const SaveSystem& save) {
    DisplayMode mode;
    mode.fullscreen = save.LoadBool(SaveKeys::kDisplayFullscreen);
    const int width = save.LoadInt(SaveKeys::kDisplayWidth), height = save.LoadInt(SaveKeys::kDisplayHeight);
    // A size that cannot be a window (hand-edited, or from a broken store) keeps the default.
    if (width >= 320 && height >= 200 && width <= 16384 && height <= 16384) {
        mode.width = width;
        mode.height = height;
    }
    return mode;
}

// A missing key is told apart from a stored 0, so the caller can tell "not chosen yet" from "off".
// Any other number reads as 1.
std::optional<int> DisplayPage::SavedVSync(const SaveSystem& save) {
    if (!save.HasKey(SaveKeys::kDisplayVSync)) return std::nullopt;
    return save.LoadInt(SaveKeys::kDisplayVSync) == 0 ? 0 : 1;
}

void DisplayPage::OnCreate() {
    Scene& scene = GetScene();
    mode_ = MakeSettingsRow(scene, Owner(), "Mode", 0, "Display", fontSize);
    size_ = MakeSettingsRow(scene, Owner(), "WindowSize", 1, "Window size", fontSize);
    vsync_ = MakeSettingsRow(scene, Owner(), "VSync", 2, "Vertical sync", fontSize);
    MakeSettingsNote(scene, Owner(), "FullscreenKeys", 3, "F11 or Alt+Enter switches full screen at any time", fontSize);
    // The handlers read the live setting at the click, so a switch made by F11 just before is
    // reversed, not repeated.
    clicks_.push_back(mode_.button->SubscribeClick([this] { SetFullscreen(!GetServices().Graphics().Display().fullscreen); }));
    clicks_.push_back(size_.button->SubscribeClick([this] { NextWindowSize(); }));
    clicks_.push_back(vsync_.button->SubscribeClick([this] { SetVSync(GetServices().Graphics().VSyncCount() == 0); }));
    Refresh();
}

void DisplayPage::OnFrame() {
    const GraphicsSettings& graphics = GetServices().Graphics();
    if (!(graphics.Display() == shown_) || graphics.VSyncCount() != shownVSync_) Refresh();
}

// Stores all three parts of the mode together, so changing the size also saves the full-screen
// state in force at that moment.
void DisplayPage::Apply(const DisplayMode& mode) {
    GetServices().Graphics().SetDisplay(mode);
    const SaveSystem save = SaveSystem::Of(*this);
    save.SaveBool(SaveKeys::kDisplayFullscreen, mode.fullscreen);
    save.SaveInt(SaveKeys::kDisplayWidth, mode.width);
    save.SaveInt(SaveKeys::kDisplayHeight, mode.height);
    Refresh();
}

void DisplayPage::SetFullscreen(bool fullscreen) {
    DisplayMode mode = GetServices().Graphics().Display();
    mode.fullscreen = fullscreen;
    Apply(mode);
}

void DisplayPage::SetWindowSize(int width, int height) {
    // Uses the lower limits of SavedMode; a smaller size is turned away before it reaches the
    // settings or the store.
    if (width < 320 || height < 200) return;
    DisplayMode mode = GetServices().Graphics().Display();
    mode.width = width;
    mode.height = height;
    Apply(mode);
}

void DisplayPage::NextWindowSize() {
    const DisplayMode& mode = GetServices().Graphics().Display();
    const std::vector<Vec2>& sizes = WindowSizes();
    // The first size larger than the current one; a size of no list entry steps in among them.
    Vec2 next = sizes.front();
    // Sizes are compared by area. A 1440 x 900 window has 1296000, which is above 1280 x 720 and
    // below 1600 x 900, so 1600 x 900 comes next. An equal area is not larger, so a listed size
    // moves on to its successor. From 2560 x 1440 upwards nothing matches and the first entry
    // stays chosen.
    for (const Vec2& s : sizes)
        if (s.x * s.y > static_cast<float>(mode.width) * mode.height) {
            next = s;
            break;
        }
    SetWindowSize(static_cast<int>(next.x), static_cast<int>(next.y));
}

void DisplayPage::SetVSync(bool on) {
    GetServices().Graphics().SetVSyncCount(on ? 1 : 0);
    SaveSystem::Of(*this).SaveInt(SaveKeys::kDisplayVSync, on ? 1 : 0);
    Refresh();
}

void DisplayPage::Refresh() {
    const GraphicsSettings& graphics = GetServices().Graphics();
    // The rows are written from these copies, so what is on screen and what OnFrame compares
    // against agree. Any positive sync count shows as "On", and a click then turns it off.
    shown_ = graphics.Display();
    shownVSync_ = graphics.VSyncCount();
    mode_.Show(shown_.fullscreen ? "Full screen" : "Window");
    size_.Show(SizeText(shown_.width, shown_.height));
    vsync_.Show(shownVSync_ > 0 ? "On" : "Off");
}

} // namespace rk
