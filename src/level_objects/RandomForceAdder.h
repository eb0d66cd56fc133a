#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Gives its object's Body one random continuous push at creation: each of x, y, z drawn
/// uniformly in [-force, force], in that order, from the engine's random numbers.
class RandomForceAdder : public Component {
public:
    float force = 0; ///< largest magnitude of each component of the push

    void OnCreate() override; // draws and adds the push

    static void Describe(TypeBuilder<RandomForceAdder>& t);
};

} // namespace rk
