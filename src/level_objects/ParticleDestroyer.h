#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class ParticleSystem;

/// Removes its particle effect object once its particle system has stopped playing (checked
/// every physics step; a system that never played goes at the first step).
class ParticleDestroyer : public Component {
public:
    void OnCreate() override; // takes the particle system of its object
    void OnPhysicsStep() override;

    static void Describe(TypeBuilder<ParticleDestroyer>& t);

private:
    Ref<ParticleSystem> particles;
    bool destroying_ = false;
};

} // namespace rk
