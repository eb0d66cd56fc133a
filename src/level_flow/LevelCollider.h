#pragma once

#include "platform/core/Component.h"

namespace rk {

class Collider;
class LevelData;
template <class T>
class TypeBuilder;

/// The level map's barrier in front of a level: at creation its collider's object is active
/// exactly while the level is locked.
class LevelCollider : public Component {
public:
    LevelData* levelData = nullptr; ///< authored: the level behind the barrier
    Ref<Collider> collider; ///< authored: the barrier

    void OnCreate() override;

    static void Describe(TypeBuilder<LevelCollider>& t);
};

} // namespace rk
