#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/Sentence.h"

#include <vector>

namespace rk {

/// One translatable text: shows the variants of the current language and hides the others,
/// from its first frame on and at once on every change of the scene's translator (found
/// among inactive objects too). Two variants of one language both show; none shows nothing.
class TextTranslator : public Component {
public:
    std::vector<Sentence> sentences; ///< authored: the variants, any number, in any order

    void OnStart() override; // subscribes to the translator and shows its language

    static void Describe(TypeBuilder<TextTranslator>& t);

private:
    void Switch(Language language);

    Subscription languageChanged;
};

} // namespace rk
