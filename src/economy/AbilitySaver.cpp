/*
 * Passes the given id unchecked to the save system and publishes Save by name for binding.
 */
#include "economy/AbilitySaver.h"

#include "platform/data/TypeDescription.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

void AbilitySaver::Describe(TypeBuilder<AbilitySaver>& t) { t.Method("Save", &AbilitySaver::Save); }

void AbilitySaver::Save(int id) { SaveSystem::Of(*this).SaveInt(SaveKeys::kAbilityId, id); }

} // namespace rk
