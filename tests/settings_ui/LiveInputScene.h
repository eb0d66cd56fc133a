#pragma once

#include "app/AppSetup.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputTestSupport.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "support/TestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace rk::test {

/// An engine with no window whose input reads SDL's event queue, as a windowed run's does:
/// tests push SDL events or attach SDL's virtual joysticks, and the frames take them through
/// the real input, interface and game code.
struct LiveInputScene {
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    InputModule* input = nullptr;

    explicit LiveInputScene(std::string dataDir = {}) {
        RegisterAllTypes(types);
        EngineConfig config;
        config.assetsDir = FixtureContentDir();
        config.dataDir = std::move(dataDir);
        engine = std::make_unique<Engine>(config, types);
        input = &static_cast<InputModule&>(engine->AddModule(std::make_unique<InputModule>(true)));
        engine->AddModule(std::make_unique<PhysicsModule>());
        engine->AddModule(std::make_unique<AudioModule>());
        engine->AddModule(std::make_unique<RenderModule>());
        engine->AddModule(std::make_unique<ui::UiModule>());
        engine->NewEmptyScene("Live");
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // nothing left over from an earlier test
    }
    Scene& S() { return engine->ActiveScene(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->RunFrame(0.02f);
    }
};

} // namespace rk::test
