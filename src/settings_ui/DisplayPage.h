#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/GraphicsSettings.h"
#include "settings_ui/SettingsRows.h"

#include <optional>
#include <vector>

namespace rk {

template <class T>
class TypeBuilder;
class SaveSystem;

/// The Display page of the settings: full screen or a window, the window's size, and vertical
/// sync. It builds its rows under its object (which needs a RectTransform) at creation. Every
/// change goes to the graphics settings at once (a windowed run applies the mode before the
/// next frame; full screen takes the desktop's resolution, so the size is the window's) and
/// to the store, which the next start opens the window with. F11 and Alt+Enter switch full
/// screen at any time; the page shows that too, without saving it.
class DisplayPage : public Component {
public:
    float fontSize = 26; ///< authored: text size of the rows, in canvas units

    /// The window sizes the page steps through, smallest first.
    static const std::vector<Vec2>& WindowSizes();

    void OnCreate() override; // builds the rows from the settings in force
    void OnFrame() override; // follows a full-screen key

    /// Full screen on the desktop's resolution, or a window.
    void SetFullscreen(bool fullscreen);
    /// The window's size in screen units (kept for when full screen ends).
    void SetWindowSize(int width, int height);
    /// The next size of WindowSizes after the current one, round to the first.
    void NextWindowSize();
    /// Vertical sync every refresh, or off (the frame-rate cap then paces frames).
    void SetVSync(bool on);

    /// The rows, top to bottom: mode, window size, vertical sync (tests and navigation).
    const SettingsRow& ModeRow() const { return mode_; }
    const SettingsRow& SizeRow() const { return size_; } ///< see ModeRow
    const SettingsRow& VSyncRow() const { return vsync_; } ///< see ModeRow

    /// The display mode kept in the store (1280 × 720, windowed, until the page saved one).
    static DisplayMode SavedMode(const SaveSystem& save);
    /// The vertical sync kept in the store: 1 or 0, or nothing until the page saved it.
    static std::optional<int> SavedVSync(const SaveSystem& save);

    static void Describe(TypeBuilder<DisplayPage>& t);

private:
    void Apply(const DisplayMode& mode);
    void Refresh();

    SettingsRow mode_, size_, vsync_;
    DisplayMode shown_;
    int shownVSync_ = -1;
    std::vector<Subscription> clicks_;
};

} // namespace rk
