/*
 * Reads the level's unlock state from the save at creation and switches the barrier's object to
 * match. The component does not look again, so a later unlock leaves the barrier as it was set.
 */
#include "level_flow/LevelCollider.h"

#include "level_flow/LevelData.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Collider.h"
#include "save/SaveSystem.h"

namespace rk {

void LevelCollider::Describe(TypeBuilder<LevelCollider>& t) {
    t.Field("levelData", &LevelCollider::levelData).Field("collider", &LevelCollider::collider);
}

void LevelCollider::OnCreate() {
    Collider* barrier = collider.Get();
    if (!levelData || !barrier) return;
    barrier->Owner().SetActive(!levelData->Unlocked(SaveSystem::Of(*this)));
}

} // namespace rk
