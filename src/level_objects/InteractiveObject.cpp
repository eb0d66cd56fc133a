/*
 * Looks up the object's Body once, at creation, so one added later is not seen.
 */
#include "level_objects/InteractiveObject.h"

#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void InteractiveObject::OnCreate() { body = Ref<Body>(GetComponent<Body>()); }

void InteractiveObject::Describe(TypeBuilder<InteractiveObject>& t) { (void)t; }

} // namespace rk
