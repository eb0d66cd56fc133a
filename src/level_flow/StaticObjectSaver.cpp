/*
 * Passes this object and its scene's save layer to the list asset, which works out the key; no
 * flag is cached here, so each query reads the store.
 */
#include "level_flow/StaticObjectSaver.h"

#include "level_flow/StatickObjectList.h"
#include "platform/data/TypeDescription.h"
#include "save/SaveSystem.h"

namespace rk {

void StaticObjectSaver::Describe(TypeBuilder<StaticObjectSaver>& t) {
    t.Field("staticList", &StaticObjectSaver::staticList).Method("DoneAction", &StaticObjectSaver::DoneAction);
}

bool StaticObjectSaver::ActionDone() const { return staticList && staticList->GetSavedInfo(SaveSystem::Of(*this), *this); }

void StaticObjectSaver::DoneAction() {
    if (staticList) staticList->SaveCompleteInfo(SaveSystem::Of(*this), *this);
}

} // namespace rk
