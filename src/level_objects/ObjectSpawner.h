#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class ObjectTemplate;

/// While spawning is on, copies a template at the spawn point every `reload` seconds of game
/// time and gives each copy that has a Body the continuous push `force`. The gathered time
/// keeps its value while spawning is off. Without a template or spawn point no copy is made
/// (the time still gathers and resets).
class ObjectSpawner : public Component {
public:
    const ObjectTemplate* objectTemplate = nullptr; ///< what is copied, authored as "template"
    Ref<SceneObject> spawnPoint; ///< position and rotation of each copy
    Vec3 force{0, 0, 0}; ///< push given to each copy with a Body
    float reload = 3; ///< seconds between copies
    bool enableToSpawn = false; ///< spawning is on
    float timer = 0; ///< time gathered toward the next copy

    void OnFrame() override; // gathers time and copies when due

    /// Switches spawning on or off.
    void EnableToSpawn(bool value) { enableToSpawn = value; }

    void OnDebugOverlay() override; // the push direction, when level shapes are shown

    static void Describe(TypeBuilder<ObjectSpawner>& t);
};

} // namespace rk
