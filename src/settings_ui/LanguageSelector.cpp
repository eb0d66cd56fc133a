/*
 * Copies the enum table into a list at creation, sets the dropdown from the translator at start,
 * and turns a chosen option index back into a language through that list. The dropdown's options
 * must therefore stand in the table's order.
 */
#include "settings_ui/LanguageSelector.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Dropdown.h"
#include "settings_ui/Translator.h"

namespace rk {

void LanguageSelector::Describe(TypeBuilder<LanguageSelector>& t) { t.Method("SetLanguage", &LanguageSelector::SetLanguage); }

void LanguageSelector::OnCreate() {
    languages.clear();
    for (const auto& entry : EnumEntries(Language{})) languages.push_back(entry.value);
}

void LanguageSelector::OnStart() {
    auto* dropdown = GetComponent<ui::Dropdown>();
    auto* translator = GetComponent<Translator>();
    if (dropdown && translator) dropdown->SetValue(static_cast<int>(translator->Current()));
}

void LanguageSelector::SetLanguage(int id) {
    // With two languages listed, ids 0 and 1 pass; -1 and 2 return before the list is indexed.
    if (id < 0 || static_cast<size_t>(id) >= languages.size()) return;
    if (auto* translator = GetScene().Find<Translator>()) translator->SetLanguage(languages[static_cast<size_t>(id)]);
}

} // namespace rk
