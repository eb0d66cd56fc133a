#include "app/WindowedRun.h"

#include "app/AppSetup.h"
#include "platform/data/ContentError.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/setup/PlatformSetup.h"

#include <iostream>

namespace rk {

int RunWindowed(const AppOptions& options) {
    WindowSettings settings;
    // A screenshot needs no one to look at it: it may draw off screen when there is no display.
    settings.allowOffscreen = !options.screenshotFile.empty();
    settings.hidden = !options.screenshotFile.empty();
    std::string error;
    std::unique_ptr<Window> window = Window::Create(settings, error);
    if (!window) {
        std::cerr << "rollkey: cannot open a window (" << error << "); run `rollkey --headless` to play without one\n";
        return 1;
    }

    TypeRegistry types;
    RegisterAllTypes(types);
    const EngineConfig config = EngineConfigOf(options, false);
    try {
        Engine engine(config, types);
        Subscription windowEvents = AddWindowedModules(engine, std::move(window));
        auto* render = engine.GetModule<RenderModule>();
        if (!render->StartError().empty()) {
            std::cerr << "rollkey: the renderer could not start: " << render->StartError() << "\n";
            return 1;
        }
        auto* input = engine.GetModule<InputModule>();
        // A script plays over the devices while it lasts (screenshots of a menu opened by keys).
        if (!options.inputFile.empty()) {
            if (auto scriptError = input->LoadScript(options.inputFile)) {
                std::cerr << *scriptError << "\n";
                return 2;
            }
        }
        if (!options.recordFile.empty()) {
            if (auto recordError = input->StartRecording(options.recordFile)) {
                std::cerr << *recordError << "\n";
                return 2;
            }
        }
        if (auto loadError = engine.Scenes().LoadNow(options.scene)) {
            std::cerr << *loadError << "\n";
            return 2;
        }
        if (!options.screenshotFile.empty()) render->ScheduleScreenshot(options.screenshotFile, options.frames.value_or(1));
        long frames = 0;
        while (!engine.QuitRequested()) {
            // While a script plays, its frames keep the durations they were recorded with, so a
            // recording replays in the window exactly as it does headless.
            const float paced = render->PaceFrame();
            engine.RunFrame(input->NextScriptFrameDuration().value_or(paced));
            ++frames;
            if (options.screenshotFile.empty() && options.frames && frames >= *options.frames) break;
        }
        input->StopRecording();
        if (!options.screenshotFile.empty() && render->ScreenshotError()) {
            std::cerr << "rollkey: " << *render->ScreenshotError() << "\n";
            return 1;
        }
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}

} // namespace rk
