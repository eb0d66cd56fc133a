/*
 * Passes typed loads and saves to the engine's preference store, encoding booleans as integers and
 * colours as four floats on the way. The object holds only a pointer, so copies share the same
 * store, and its const methods still write, since const covers the pointer and not the store. Save
 * trouble is followed through two counters in the store, the current one and the last one told,
 * which TakeTroubleNews compares.
 */
#include "save/SaveSystem.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/prefs/PrefsStore.h"
#include "save/SaveKeys.h"

namespace rk {

SaveSystem SaveSystem::Of(const Component& component) { return SaveSystem(component.GetServices().Prefs()); }

void SaveSystem::SaveBool(std::string_view name, bool data) const { store_->SetInt(name, data ? 1 : 0); }

bool SaveSystem::LoadBool(std::string_view name) const { return store_->GetInt(name) == 1; }

unsigned long SaveSystem::Revision() const { return store_->Writes(); }

void SaveSystem::SaveInt(std::string_view name, int data) const { store_->SetInt(name, data); }

int SaveSystem::LoadInt(std::string_view name) const { return store_->GetInt(name); }

void SaveSystem::SaveFloat(std::string_view name, float data) const { store_->SetFloat(name, data); }

float SaveSystem::LoadFloat(std::string_view name) const { return store_->GetFloat(name); }

void SaveSystem::SaveString(std::string_view name, std::string_view data) const { store_->SetString(name, data); }

std::string SaveSystem::LoadString(std::string_view name) const { return store_->GetString(name); }

void SaveSystem::SaveColor(std::string_view name, Rgba color) const {
    // The component letter is joined straight to the name, so "TrailColor" is saved as
    // "TrailColorr", "TrailColorg", "TrailColorb" and "TrailColora"; LoadColor must build the same
    // keys.
    store_->SetFloat(SaveKeys::ColorComponentKey(name, 'r'), color.r);
    store_->SetFloat(SaveKeys::ColorComponentKey(name, 'g'), color.g);
    store_->SetFloat(SaveKeys::ColorComponentKey(name, 'b'), color.b);
    store_->SetFloat(SaveKeys::ColorComponentKey(name, 'a'), color.a);
}

Rgba SaveSystem::LoadColor(std::string_view name) const {
    return Rgba{store_->GetFloat(SaveKeys::ColorComponentKey(name, 'r')), store_->GetFloat(SaveKeys::ColorComponentKey(name, 'g')),
                store_->GetFloat(SaveKeys::ColorComponentKey(name, 'b')), store_->GetFloat(SaveKeys::ColorComponentKey(name, 'a'))};
}

bool SaveSystem::HasKey(std::string_view name) const { return store_->HasKey(name); }

SaveTrouble SaveSystem::Trouble() const { return SaveTrouble{store_->Trouble(), store_->TroubleChanges()}; }

SaveTroubleNews SaveSystem::TakeTroubleNews() const {
    const unsigned told = store_->TroubleToldChanges();
    const unsigned now = store_->TroubleChanges();
    if (now == told) return SaveTroubleNews::None;
    // The count is marked as told before the outcome is chosen, so a trouble that came and went
    // unseen (0 to 2) is used up as well and is not reported later.
    store_->SetTroubleToldChanges(now);
    auto lasting = [](unsigned changes) { return changes % 2 == 1; };
    if (lasting(now)) return SaveTroubleNews::Started;
    // The count is even here, so no trouble lasts. From 1 to 2 the player had heard of the start
    // and gets Ended; from 0 to 2 there was nothing to take back. From 1 to 3 the line above has
    // already answered Started for the new trouble.
    return lasting(told) ? SaveTroubleNews::Ended : SaveTroubleNews::None;
}

} // namespace rk
