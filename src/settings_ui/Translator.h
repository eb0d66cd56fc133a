#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/Language.h"

namespace rk {

/// The scene's interface language: read from the store ("Language") at creation, English
/// when nothing is saved; every change is announced and saved at once.
class Translator : public Component {
public:
    /// Raised with the new language by every SetLanguage, before it is saved.
    Event<Language> OnLanguageChanged;

    /// The current language (a stored value outside the enumeration is kept as it is, and
    /// then matches no text variant).
    Language Current() const { return current; }
    /// Makes `language` current, tells the listeners, then saves it.
    void SetLanguage(Language language);

    void OnCreate() override; // reads the saved language

    static void Describe(TypeBuilder<Translator>& t);

private:
    Language current = Language::English;
};

} // namespace rk
