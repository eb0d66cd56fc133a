/*
 * Describes the private language and text reference as the data fields "Language" and "Text".
 */
#include "settings_ui/Sentence.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void Sentence::Describe(TypeBuilder<Sentence>& t) { t.Field("Language", &Sentence::language).Field("Text", &Sentence::text); }

} // namespace rk
