/*
 * Holds the current language, loaded at creation, and passes each change to the listeners and the
 * store.
 */
#include "settings_ui/Translator.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

void Translator::Describe(TypeBuilder<Translator>& t) { t.Method("SetLanguage", &Translator::SetLanguage); }

void Translator::OnCreate() { current = static_cast<Language>(SaveSystem::Of(*this).LoadInt(SaveKeys::kLanguage)); }

void Translator::SetLanguage(Language language) {
    // Set before the event is raised, so a listener that asks Current() already gets the new
    // language.
    current = language;
    if (OnLanguageChanged.HasSubscribers()) OnLanguageChanged.Raise(language);
    SaveSystem::Of(*this).SaveInt(SaveKeys::kLanguage, static_cast<int>(current));
}

} // namespace rk
