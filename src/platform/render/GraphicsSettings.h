#pragma once

#include <string>
#include <vector>

namespace rk {

/// A named preset of the renderer's costly choices.
struct QualityLevel {
    std::string name;
    int shadowMapSize = 0; ///< texels per side of the main light's shadow map; 0 draws no shadows
    float shadowDistance = 0; ///< shadows are drawn this far from the camera, world units
    int shadowFilter = 0; ///< soft shadow edges: 0 hard, 1 a 3 × 3 filter, 2 a 5 × 5 filter
    int msaaSamples = 0; ///< multisampling of the scene (0, 2 or 4); an expensive change
    bool postEffects = false; ///< image effects run (blur and the mobile effect always do)
    int anisotropy = 1; ///< texture filtering at grazing angles (1 none .. 8); costly on software renderers
};

/// How the game's window shows: on the whole screen (at the desktop's resolution) or as a
/// window of a size, in screen units.
struct DisplayMode {
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool operator==(const DisplayMode&) const = default;
};

/// The run's graphics settings: the quality levels (Low, Medium, High, Ultra) and the current
/// one, the vertical sync count, the target frame rate and the screen's refresh rate. Plain
/// state, the same with or without a window; the window and renderer apply it every frame.
/// It keeps nothing itself: every start begins at High (Medium when the window's GL renderer is
/// a CPU rasteriser), with no frame rate cap, and vertical sync and the display mode as the
/// Display page saved them (every refresh and a 1280 × 720 window until it has).
class GraphicsSettings {
public:
    GraphicsSettings();

    /// The quality levels, from cheapest to richest.
    const std::vector<QualityLevel>& Levels() const { return levels_; }
    /// Their names in the same order ("Low", "Medium", "High", "Ultra").
    std::vector<std::string> LevelNames() const;
    /// Index of the current level in Levels().
    int QualityLevelIndex() const { return current_; }
    const QualityLevel& CurrentLevel() const { return levels_[static_cast<size_t>(current_)]; }
    /// Makes level `index` current (clamped into the list). Shadow and effect changes show in
    /// the next frame; the multisampling change only with `applyExpensiveChanges`, otherwise
    /// it waits for the next call that applies expensive changes.
    void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    /// Multisampling in force (differs from the current level's after a cheap change).
    int MsaaSamples() const { return msaaSamples_; }

    /// 0: frames are not synchronised with the screen; 1: every refresh; 2: every second one
    /// (clamped to 0..4).
    int VSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int count);
    /// Frames per second the frame limiter keeps to while vertical sync is off; 0 or below
    /// means as fast as possible.
    int TargetFrameRate() const { return targetFrameRate_; }
    /// True when the deployment asks for no frame-rate cap at all (the `display.frameRateLimit`
    /// setting "none"): frames are paced only by vertical sync, whatever the target says.
    bool FrameRateLimitLifted() const { return frameRateLimitLifted_; }
    void SetFrameRateLimitLifted(bool lifted) { frameRateLimitLifted_ = lifted; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    /// Refresh rate of the window's screen in Hz; 0 when unknown (and in headless runs).
    int ScreenRefreshRate() const { return screenRefreshRate_; }
    /// Platform side: the window reports its screen's rate.
    void SetScreenRefreshRate(int hertz) { screenRefreshRate_ = hertz > 0 ? hertz : 0; }

    /// The window's mode, as the Display page set it (or F11 changed it); windowed runs apply
    /// it before every frame. Headless runs keep it only.
    const DisplayMode& Display() const { return display_; }
    void SetDisplay(const DisplayMode& mode) { display_ = mode; }

private:
    std::vector<QualityLevel> levels_;
    int current_ = 2;
    int msaaSamples_ = 0;
    int vSyncCount_ = 1;
    int targetFrameRate_ = -1;
    int screenRefreshRate_ = 0;
    bool frameRateLimitLifted_ = false;
    DisplayMode display_;
};

} // namespace rk
