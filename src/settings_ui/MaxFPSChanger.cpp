/*
 * Sets the frame pacing once, at creation: the vertical sync count goes to 0, then the target rate
 * comes from the authored value or from the screen.
 */
#include "settings_ui/MaxFPSChanger.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/RenderModule.h"

namespace rk {

namespace {
/// The target when the screen's rate is unknown.
constexpr int kFallbackFrameRate = 60;
} // namespace

void MaxFPSChanger::Describe(TypeBuilder<MaxFPSChanger>& t) {
    t.Field("setCurrentFPS", &MaxFPSChanger::setCurrentFPS).Field("currentFPS", &MaxFPSChanger::currentFPS);
}

void MaxFPSChanger::OnCreate() {
    GraphicsSettings& graphics = GetServices().Graphics();
    graphics.SetVSyncCount(0);
    const int refresh = graphics.ScreenRefreshRate();
    // The authored rate wins over the screen's: with setCurrentFPS and currentFPS 30, a 144 Hz
    // screen gets 30. Without it the target is 144, and a reported 0 gives 60.
    graphics.SetTargetFrameRate(setCurrentFPS ? currentFPS : (refresh == 0 ? kFallbackFrameRate : refresh));
}

} // namespace rk
