#pragma once

namespace rk {

class TypeRegistry;

/// Registers the key-press relay of the level objects (InputEventController).
void RegisterInputEventTypes(TypeRegistry& registry);

} // namespace rk
