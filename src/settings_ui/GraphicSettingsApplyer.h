#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/PostProcessingSettings.h"

namespace rk {

/// Applies the post-effect settings at creation and on every announcement: the fast mobile
/// effect (the first found, inactive objects included) is switched on and every image effect
/// on an active object switched off, whatever the choice. It stops listening when destroyed.
class GraphicSettingsApplyer : public Component {
public:
    PostProcessingSettings* settings = nullptr; ///< authored: the shared settings asset

    void OnCreate() override; // subscribes, then applies

    static void Describe(TypeBuilder<GraphicSettingsApplyer>& t);

private:
    void Apply();

    Subscription settingsUpdated;
};

} // namespace rk
