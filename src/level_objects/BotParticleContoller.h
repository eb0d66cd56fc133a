#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

#include <vector>

namespace rk {

class ObjectTemplate;

/// Shows a hit effect at every hard contact of its robot, damaged or not, from the first
/// frame: one of hitParticles, picked at random, copied at the robot's position and turned
/// to face the other object.
class BotParticleContoller : public Component {
public:
    float minRelativeVelocity = 1; ///< a hit must be faster than this
    std::vector<const ObjectTemplate*> hitParticles; ///< the effects to pick from

    void OnContact(const ContactInfo& contact) override;

    static void Describe(TypeBuilder<BotParticleContoller>& t);
};

} // namespace rk
