#include "settings_ui/SettingsUiTypes.h"

#include "platform/data/TypeRegistry.h"
#include "settings_ui/AlphaController.h"
#include "settings_ui/LanguageSelector.h"
#include "settings_ui/MenuController.h"
#include "settings_ui/OptimizedWorldCanvas.h"
#include "settings_ui/SettingsPanel.h"
#include "settings_ui/TextTranslator.h"
#include "settings_ui/Translator.h"
#include "settings_ui/UIArrayAlphaController.h"
#include "settings_ui/UIColorController.h"
#include "settings_ui/UIMain.h"
#include "settings_ui/UITweenUser.h"

namespace rk {

void RegisterSettingsUiTypes(TypeRegistry& registry) {
    registry.Component<UIColorController>();
    registry.Component<UIArrayAlphaController>();
    registry.Component<MenuController>();
    registry.Component<UIMain>();
    registry.Component<AlphaController>();
    registry.Component<OptimizedWorldCanvas>();
    registry.Component<UITweenUser>();
    registry.Component<Translator>();
    registry.Component<TextTranslator>();
    registry.Component<LanguageSelector>();
    registry.Component<SettingsPanel>();
}

} // namespace rk
