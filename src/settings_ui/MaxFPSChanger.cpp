#include "settings_ui/MaxFPSChanger.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/RenderModule.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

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
    // The player's own choice on the Display page wins over the scene's start-up default.
    const SaveSystem save = SaveSystem::Of(*this);
    graphics.SetVSyncCount(save.HasKey(SaveKeys::kDisplayVSync) && save.LoadInt(SaveKeys::kDisplayVSync) != 0 ? 1 : 0);
    const int refresh = graphics.ScreenRefreshRate();
    graphics.SetTargetFrameRate(setCurrentFPS ? currentFPS : (refresh == 0 ? kFallbackFrameRate : refresh));
}

} // namespace rk
