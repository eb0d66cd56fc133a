#pragma once

namespace rk {

class Engine;
class TypeRegistry;

/// Registers every class content files may name: the engine layer's and the game's.
void RegisterAllTypes(TypeRegistry& registry);
/// Adds the engine modules of a run without window or audio device (physics, input...).
void AddHeadlessModules(Engine& engine);

} // namespace rk
