#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeBuilderFwd.h"
#include "settings_ui/Language.h"

namespace rk {

/// One language's variant of a translatable text: the scene object that shows it.
struct Sentence {
    /// The language of this variant.
    rk::Language Language() const { return language; }
    /// The object showing the text in that language (empty when none or destroyed).
    SceneObject* Text() const { return text.Get(); }

    static void Describe(TypeBuilder<Sentence>& t);

private:
    rk::Language language = rk::Language::English;
    Ref<SceneObject> text;
};

} // namespace rk
