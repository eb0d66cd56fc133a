#include "app/AppSetup.h"

#include "game/GameTypes.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NetModule.h"
#include "platform/engine/PlatformTypes.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/ui/UiModule.h"

namespace rk {

void RegisterAllTypes(TypeRegistry& registry) {
    RegisterPlatformTypes(registry);
    RegisterGameTypes(registry);
}

void AddHeadlessModules(Engine& engine) {
    // The interface reads the input of the same frame, so it comes after the input module.
    engine.AddModule(std::make_unique<InputModule>());
    engine.AddModule(std::make_unique<PhysicsModule>());
    engine.AddModule(std::make_unique<AudioModule>());
    engine.AddModule(std::make_unique<RenderModule>());
    engine.AddModule(std::make_unique<ui::UiModule>());
}

Subscription AddWindowedModules(Engine& engine, std::unique_ptr<Window> window) {
    auto& input = static_cast<InputModule&>(engine.AddModule(std::make_unique<InputModule>(true)));
    engine.AddModule(std::make_unique<PhysicsModule>());
    engine.AddModule(std::make_unique<AudioModule>());
    auto& render = static_cast<RenderModule&>(engine.AddModule(std::make_unique<RenderModule>(std::move(window))));
    auto& ui = static_cast<ui::UiModule&>(engine.AddModule(std::make_unique<ui::UiModule>()));
    engine.AddModule(std::make_unique<NetModule>());
    render.SetOverlay([&ui](Engine& e, int width, int height) { ui.DrawOverlay(e, width, height); });
    return input.SubscribeEvents([&render](const SDL_Event& event) { render.HandleEvent(event); });
}

} // namespace rk
