#include "settings_ui/Translator.h"

#include "platform/data/TypeDescription.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "save/SaveKeys.h"

namespace rk {

void Translator::Describe(TypeBuilder<Translator>& t) { t.Method("SetLanguage", &Translator::SetLanguage); }

void Translator::OnCreate() { current = static_cast<Language>(GetEngine().Prefs().GetInt(SaveKeys::kLanguage)); }

void Translator::SetLanguage(Language language) {
    current = language;
    if (OnLanguageChanged.HasSubscribers()) OnLanguageChanged.Raise(language);
    GetEngine().Prefs().SetInt(SaveKeys::kLanguage, static_cast<int>(current));
}

} // namespace rk
