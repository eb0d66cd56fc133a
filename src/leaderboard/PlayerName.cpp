#include "leaderboard/PlayerName.h"

#include "platform/core/Log.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/InputCodecs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/InputField.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

void PlayerName::Describe(TypeBuilder<PlayerName>& t) { t.Method("SetName", &PlayerName::SetName); }

bool PlayerName::HasStoredName() {
    const PrefsStore* store = PrefsStore::Current();
    return store && store->HasKey(SaveKeys::kPlayerName);
}

std::string PlayerName::StoredName() {
    return HasStoredName() ? SaveSystem::LoadString(SaveKeys::kPlayerName) : std::string(kDefaultName);
}

void PlayerName::OnCreate() {
    // Without notifying: showing the current name is not the player confirming one.
    if (auto* field = GetComponent<ui::InputField>()) field->SetTextWithoutNotify(StoredName());
}

void PlayerName::SetName(std::string name) {
    Log::Info("NAME " + name);
    if (name.empty()) return;
    SaveSystem::SaveString(SaveKeys::kPlayerName, name);
}

} // namespace rk
