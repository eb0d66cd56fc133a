/*
 * Enters the settings interface's types into the type registry, one call per type. All go in as
 * components except PostProcessingSettings, which is an asset. Sentence has a Describe as well but
 * is a plain struct, neither component nor asset, and so has no entry.
 */
#include "settings_ui/SettingsUiTypes.h"

#include "platform/data/TypeRegistry.h"
#include "settings_ui/AccessibilityPage.h"
#include "settings_ui/AlphaController.h"
#include "settings_ui/BindingPrompt.h"
#include "settings_ui/BlomUser.h"
#include "settings_ui/ControlsHelp.h"
#include "settings_ui/ControlsPage.h"
#include "settings_ui/DebugGraphicSettings.h"
#include "settings_ui/DisplayPage.h"
#include "settings_ui/GraphicSettingsApplyer.h"
#include "settings_ui/LanguageSelector.h"
#include "settings_ui/MaxFPSChanger.h"
#include "settings_ui/MenuController.h"
#include "settings_ui/MonitorActiveChanger.h"
#include "settings_ui/MonitorToggle.h"
#include "settings_ui/OptimizedWorldCanvas.h"
#include "settings_ui/PostProcessingChanger.h"
#include "settings_ui/PostProcessingSettings.h"
#include "settings_ui/QualityLevelChanger.h"
#include "settings_ui/QualityLevelChangerDebug.h"
#include "settings_ui/SaveTroubleNotice.h"
#include "settings_ui/SelectabelMaterialObject.h"
#include "settings_ui/SettingsPanel.h"
#include "settings_ui/ShaderSelecter.h"
#include "settings_ui/ShaderSelecterToggle.h"
#include "settings_ui/TextTranslator.h"
#include "settings_ui/Translator.h"
#include "settings_ui/UIArrayAlphaController.h"
#include "settings_ui/UIColorController.h"
#include "settings_ui/UIMain.h"
#include "settings_ui/UITweenUser.h"

namespace rk {

void RegisterSettingsUiTypes(TypeRegistry& registry) {
    registry.Component<UIColorController>();
    // SaveTroubleNotice.h only forward-declares this class, so its full definition has to come
    // from its own header, included above.
    registry.Component<UIArrayAlphaController>();
    registry.Component<MenuController>();
    registry.Component<ControlsPage>();
    registry.Component<DisplayPage>();
    registry.Component<AccessibilityPage>();
    registry.Component<ControlsHelp>();
    registry.Component<BindingPrompt>();
    registry.Component<UIMain>();
    registry.Component<AlphaController>();
    // Its list of faded elements refers to AlphaController, the type registered just before it.
    registry.Component<OptimizedWorldCanvas>();
    registry.Component<UITweenUser>();
    registry.Component<Translator>();
    registry.Component<TextTranslator>();
    registry.Component<LanguageSelector>();
    registry.Component<SettingsPanel>();
    registry.Component<SaveTroubleNotice>();
    // Derives from DataAsset rather than Component, hence the different call.
    // PostProcessingChanger, next, holds a pointer to such an asset.
    registry.Asset<PostProcessingSettings>();
    registry.Component<PostProcessingChanger>();
    registry.Component<GraphicSettingsApplyer>();
    registry.Component<QualityLevelChanger>();
    // Debug types are registered unconditionally, like the others; this one and
    // DebugGraphicSettings stand behind no build switch.
    registry.Component<QualityLevelChangerDebug>();
    registry.Component<BlomUser>();
    registry.Component<ShaderSelecter>();
    registry.Component<ShaderSelecterToggle>();
    registry.Component<SelectabelMaterialObject>();
    registry.Component<MaxFPSChanger>();
    // The overlay that this type and the next one act on is a platform class, so it is not
    // registered with them.
    registry.Component<MonitorToggle>();
    registry.Component<MonitorActiveChanger>();
    registry.Component<DebugGraphicSettings>();
}

} // namespace rk
