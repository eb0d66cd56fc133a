/*
 * Fills the text on its own object from the scene's name at creation. Describe registers nothing,
 * as there are no fields.
 */
#include "level_flow/LevelCompletedText.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Text.h"

namespace rk {

void LevelCompletedText::Describe(TypeBuilder<LevelCompletedText>& t) { (void)t; }

void LevelCompletedText::OnCreate() {
    if (ui::Text* text = GetComponent<ui::Text>()) text->text = GetScene().Name() + " complteted!";
}

} // namespace rk
