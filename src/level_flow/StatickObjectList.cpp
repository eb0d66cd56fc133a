/*
 * Keeps one integer flag per list position, with the object's name as the link between a scene
 * object and its entry. Reading and writing both go through IndexOf, so they agree on the key.
 */
#include "level_flow/StatickObjectList.h"

#include "level_flow/StaticObjectSaver.h"
#include "platform/data/TypeDescription.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <algorithm>

namespace rk {

void StatickObjectList::Describe(TypeBuilder<StatickObjectList>& t) { t.Field("staticObjects", &StatickObjectList::staticObjects); }

int StatickObjectList::IndexOf(const StaticObjectSaver& staticObject) const {
    // With the entries A, B, B an object named B gets 1; reordering the entries would hand saved
    // flags to other objects.
    const auto found = std::find(staticObjects.begin(), staticObjects.end(), staticObject.Owner().Name());
    return found == staticObjects.end() ? -1 : static_cast<int>(found - staticObjects.begin());
}

bool StatickObjectList::GetSavedInfo(const SaveSystem& save, const StaticObjectSaver& staticObject) const {
    return save.LoadInt(SaveKeys::StatickObjectKey(IndexOf(staticObject))) == 1;
}

void StatickObjectList::SaveCompleteInfo(const SaveSystem& save, const StaticObjectSaver& staticObject) const {
    save.SaveInt(SaveKeys::StatickObjectKey(IndexOf(staticObject)), 1);
}

} // namespace rk
