/*
 * Applies a random force once, when the object is created.
 */
#include "level_objects/RandomForceAdder.h"

#include "platform/core/Random.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void RandomForceAdder::OnCreate() {
    Random& random = GetRandom();
    // Separate statements fix the draw order. All three numbers are drawn even without a Body, so
    // the random sequence advances equally either way.
    const float x = random.Range(-force, force);
    const float y = random.Range(-force, force);
    const float z = random.Range(-force, force);
    if (Body* body = GetComponent<Body>()) body->AddForce({x, y, z});
}

void RandomForceAdder::Describe(TypeBuilder<RandomForceAdder>& t) { t.Field("force", &RandomForceAdder::force); }

} // namespace rk
