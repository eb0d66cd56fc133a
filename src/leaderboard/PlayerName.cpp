/*
 * Links the input field on its own object with the player name in the save. OnCreate fills the
 * field from the save; Confirm takes the field's text to SetName, the one method here that writes
 * the name. StoredName falls back on kDefaultName without storing it, so showing the default does
 * not make HasStoredName true.
 */
#include "leaderboard/PlayerName.h"

#include "platform/core/Log.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/InputCodecs.h"
#include "platform/ui/InputField.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

void PlayerName::Describe(TypeBuilder<PlayerName>& t) { t.Method("SetName", &PlayerName::SetName).Method("Confirm", &PlayerName::Confirm); }

bool PlayerName::HasStoredName(const SaveSystem& save) { return save.HasKey(SaveKeys::kPlayerName); }

std::string PlayerName::StoredName(const SaveSystem& save) {
    return HasStoredName(save) ? save.LoadString(SaveKeys::kPlayerName) : std::string(kDefaultName);
}

void PlayerName::OnCreate() {
    // Without notifying: showing the current name is not the player confirming one.
    if (auto* field = GetComponent<ui::InputField>()) field->SetTextWithoutNotify(StoredName(SaveSystem::Of(*this)));
}

void PlayerName::SetName(std::string name) {
    Log::Info("NAME " + name);
    if (name.empty()) return;
    SaveSystem::Of(*this).SaveString(SaveKeys::kPlayerName, name);
}

void PlayerName::Confirm() {
    if (auto* field = GetComponent<ui::InputField>()) SetName(field->text);
}

} // namespace rk
