#pragma once

#include "platform/core/Event.h"

#include <memory>

namespace rk {

class Engine;
class TypeRegistry;
class Window;

/// Registers every class content files may name: the engine layer's and the game's.
void RegisterAllTypes(TypeRegistry& registry);
/// Adds the engine modules of a run without window or audio device: input (scripted), physics,
/// audio (mixer only), rendering (state only) and the interface.
void AddHeadlessModules(Engine& engine);
/// Adds the modules of a windowed run: input from the devices, physics, audio with its device,
/// rendering into `window`, the interface drawn over the picture, and the network. The
/// renderer hears the window's events while the returned subscription lives.
[[nodiscard]] Subscription AddWindowedModules(Engine& engine, std::unique_ptr<Window> window);

} // namespace rk
