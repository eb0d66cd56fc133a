#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class ObjectTemplate;

/// Leaves a particle effect behind where its object is destroyed (unrotated), unless the
/// whole scene is being unloaded. The copy lives on by itself.
class DestroyParticles : public Component {
public:
    const ObjectTemplate* particles = nullptr; ///< the effect to leave behind

    void OnDestroy() override;

    static void Describe(TypeBuilder<DestroyParticles>& t);
};

} // namespace rk
