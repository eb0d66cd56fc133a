#include "save/SaveSystem.h"

#include "platform/prefs/PrefsStore.h"
#include "save/SaveKeys.h"

#include <cstdio>
#include <cstdlib>

namespace rk {

namespace {

/// The running store. Saving with none open would lose the player's progress without a trace,
/// so it stops the program in every build, with a message saying what is missing.
PrefsStore& Store() {
    PrefsStore* store = PrefsStore::Current();
    if (!store) {
        std::fputs("SaveSystem used while no PrefsStore is current: the engine (or the test) must open one "
                   "and call PrefsStore::SetCurrent first\n",
                   stderr);
        std::abort();
    }
    return *store;
}

} // namespace

void SaveSystem::SaveBool(std::string_view name, bool data) { Store().SetInt(name, data ? 1 : 0); }

bool SaveSystem::LoadBool(std::string_view name) { return Store().GetInt(name) == 1; }

void SaveSystem::SaveInt(std::string_view name, int data) { Store().SetInt(name, data); }

int SaveSystem::LoadInt(std::string_view name) { return Store().GetInt(name); }

void SaveSystem::SaveFloat(std::string_view name, float data) { Store().SetFloat(name, data); }

float SaveSystem::LoadFloat(std::string_view name) { return Store().GetFloat(name); }

void SaveSystem::SaveString(std::string_view name, std::string_view data) { Store().SetString(name, data); }

std::string SaveSystem::LoadString(std::string_view name) { return Store().GetString(name); }

void SaveSystem::SaveColor(std::string_view name, Rgba color) {
    PrefsStore& store = Store();
    store.SetFloat(SaveKeys::ColorComponentKey(name, 'r'), color.r);
    store.SetFloat(SaveKeys::ColorComponentKey(name, 'g'), color.g);
    store.SetFloat(SaveKeys::ColorComponentKey(name, 'b'), color.b);
    store.SetFloat(SaveKeys::ColorComponentKey(name, 'a'), color.a);
}

Rgba SaveSystem::LoadColor(std::string_view name) {
    const PrefsStore& store = Store();
    return Rgba{store.GetFloat(SaveKeys::ColorComponentKey(name, 'r')),
                store.GetFloat(SaveKeys::ColorComponentKey(name, 'g')),
                store.GetFloat(SaveKeys::ColorComponentKey(name, 'b')),
                store.GetFloat(SaveKeys::ColorComponentKey(name, 'a'))};
}

} // namespace rk
