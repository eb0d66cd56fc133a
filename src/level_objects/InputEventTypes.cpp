/*
 * Registers the key relay as a component type in the registry the caller passes in.
 */
#include "level_objects/InputEventTypes.h"

#include "level_objects/InputEventController.h"
#include "platform/data/TypeRegistry.h"

namespace rk {

void RegisterInputEventTypes(TypeRegistry& registry) { registry.Component<InputEventController>(); }

} // namespace rk
