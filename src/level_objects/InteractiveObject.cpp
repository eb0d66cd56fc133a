#include "level_objects/InteractiveObject.h"

#include "platform/physics/Body.h"

namespace rk {

void InteractiveObject::OnCreate() { body = Ref<Body>(GetComponent<Body>()); }

void InteractiveObject::Describe(TypeBuilder<InteractiveObject>& t) { (void)t; }

} // namespace rk
