/*
 * Hands an engine its modules one by one, in an order that matters because a module may read what
 * an earlier one produced in the same frame. The headless set leaves the network out, while the
 * windowed set includes it and also ties the renderer, the interface and the window's events
 * together.
 */
#include "platform/setup/PlatformSetup.h"

#include "platform/ads/AdsModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/data/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/setup/NetModule.h"
#include "platform/ui/UiModule.h"

#include <SDL.h>

namespace rk {

void AddHeadlessModules(Engine& engine) {
    // The interface reads the input of the same frame, so it comes after the input module.
    engine.AddModule(std::make_unique<InputModule>());
    engine.AddModule(std::make_unique<PhysicsModule>());
    engine.AddModule(std::make_unique<AudioModule>());
    engine.AddModule(std::make_unique<RenderModule>());
    engine.AddModule(std::make_unique<ui::UiModule>());
    engine.AddModule(std::make_unique<AdsModule>());
}

Subscription AddWindowedModules(Engine& engine, std::unique_ptr<Window> window) {
    // The casts are right only because each names the very type created in the same call.
    auto& input = static_cast<InputModule&>(engine.AddModule(std::make_unique<InputModule>(true)));
    engine.AddModule(std::make_unique<PhysicsModule>());
    engine.AddModule(std::make_unique<AudioModule>());
    auto& render = static_cast<RenderModule&>(engine.AddModule(std::make_unique<RenderModule>(std::move(window))));
    // "none" lifts the frame-rate cap for measuring, as a driver's vsync switch would.
    render.Graphics().SetFrameRateLimitLifted(engine.Content().Setting("display.frameRateLimit") == "none");
    auto& ui = static_cast<ui::UiModule&>(engine.AddModule(std::make_unique<ui::UiModule>()));
    engine.AddModule(std::make_unique<AdsModule>());
    engine.AddModule(std::make_unique<NetModule>());
    // Both lambdas hold modules by reference, so they may run only while the engine keeps these
    // modules.
    render.SetOverlay([&ui](ModuleHost& host, int width, int height) { ui.DrawOverlay(host, width, height); });
    return input.SubscribeEvents([&render, &ui](const SDL_Event& event) {
        render.HandleEvent(event);
        ui.HandleEvent(event);
    });
}

// AddWindowedModules already includes this module; calling both would give the engine a second
// HTTP client.
void AddNetModule(Engine& engine) { engine.AddModule(std::make_unique<NetModule>()); }

} // namespace rk
