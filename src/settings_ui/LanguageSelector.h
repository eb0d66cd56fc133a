#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/Language.h"

#include <vector>

namespace rk {

/// Connects the dropdown on its object to the translator on the same object: option i
/// stands for languages[i]. Before its first frame the dropdown shows the current language.
class LanguageSelector : public Component {
public:
    /// Bound in scene data to the dropdown's value change: makes the language of option `id`
    /// current on the scene's active translator. An index outside the options is ignored.
    void SetLanguage(int id);

    /// Every language in declaration order (filled at creation).
    const std::vector<Language>& Languages() const { return languages; }

    void OnCreate() override; // lists the languages
    void OnStart() override; // shows the current language in the dropdown

    static void Describe(TypeBuilder<LanguageSelector>& t);

private:
    std::vector<Language> languages;
};

} // namespace rk
