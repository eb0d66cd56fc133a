/*
 * Shows the text variants that match the translator's language, once at start and then from its
 * change event.
 */
#include "settings_ui/TextTranslator.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "settings_ui/Translator.h"

namespace rk {

void TextTranslator::Describe(TypeBuilder<TextTranslator>& t) { t.Field("sentences", &TextTranslator::sentences); }

void TextTranslator::OnStart() {
    Translator* translator = GetScene().Find<Translator>(FindInactive::Yes);
    if (!translator) return;
    // The event reports later changes only, so the direct Switch below is needed to show the
    // language already loaded.
    languageChanged = translator->OnLanguageChanged.Subscribe([this](Language language) { Switch(language); });
    Switch(translator->Current());
}

void TextTranslator::Switch(Language language) {
    // Variants without a text object are passed over.
    for (const Sentence& sentence : sentences)
        if (SceneObject* text = sentence.Text()) text->SetActive(sentence.Language() == language);
}

} // namespace rk
