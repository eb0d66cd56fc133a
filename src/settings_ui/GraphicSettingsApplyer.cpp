/*
 * Uses the settings asset purely as a signal: Apply reads none of its values, so repeated
 * announcements ask for the same setup. Without an asset nothing is subscribed, but the setup is
 * still applied once, at creation.
 */
#include "settings_ui/GraphicSettingsApplyer.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/MobilePostProcessing.h"

#include <vector>

namespace rk {

void GraphicSettingsApplyer::Describe(TypeBuilder<GraphicSettingsApplyer>& t) { t.Field("settings", &GraphicSettingsApplyer::settings); }

void GraphicSettingsApplyer::OnCreate() {
    // The asset outlives the scene: the subscription ends with this component.
    if (settings) settingsUpdated = settings->OnSettingsUpdated.Subscribe([this] { Apply(); });
    Apply();
}

void GraphicSettingsApplyer::Apply() {
    if (auto* mobile = GetScene().Find<MobilePostProcessing>(FindInactive::Yes)) mobile->SetEnabled(true);
    for (ImageEffect* effect : GetScene().FindAll<ImageEffect>()) effect->SetEnabled(false);
}

} // namespace rk
