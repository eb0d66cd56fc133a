/*
 * Turns the object a little each frame, scaled by frame time.
 */
#include "level_objects/RotatingPlatform.h"

#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"

namespace rk {

void RotatingPlatform::OnFrame() {
    SceneObject& self = Owner();
    // Multiplying on the right applies the turn in the object's own axes; normalizing stops
    // rounding errors from building up.
    self.SetLocalRotation(glm::normalize(self.LocalRotation() * QuatFromEuler(rotateVector * GetTime().DeltaTime())));
}

void RotatingPlatform::Describe(TypeBuilder<RotatingPlatform>& t) { t.Field("rotateVector", &RotatingPlatform::rotateVector); }

} // namespace rk
