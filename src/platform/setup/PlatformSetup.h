#pragma once

#include "platform/core/Event.h"

#include <memory>

namespace rk {

class Engine;
class Window;

/// Adds the engine modules of a run without window or audio device: input (scripted), physics,
/// audio (mixer only), rendering (state only), the interface and the local advertising
/// service, each offering its service.
void AddHeadlessModules(Engine& engine);
/// Adds the modules of a windowed run: input from the devices, physics, audio with its device,
/// rendering into `window`, the interface drawn over the picture, the local advertising service
/// and the network; each offers its
/// service. The renderer and the interface hear the window's events while the returned
/// subscription lives.
[[nodiscard]] Subscription AddWindowedModules(Engine& engine, std::unique_ptr<Window> window);
/// Adds the network module (the online leaderboard, when a base address is configured).
void AddNetModule(Engine& engine);

} // namespace rk
