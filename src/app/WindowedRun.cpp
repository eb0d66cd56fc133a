#include "app/WindowedRun.h"

#include "app/AppSetup.h"
#include "app/HeadlessRun.h"
#include "platform/data/ContentError.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/setup/PlatformSetup.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace rk {

namespace {

/// Holds frames of a fixed or recorded length to the wall clock, so a replay in a window plays at
/// the speed it was recorded. A run that falls behind (a slow frame, a hidden window) does not
/// hurry to catch up: the plan restarts from the present.
class FixedFrameClock {
public:
    void Wait(float frameSeconds) {
        using Clock = std::chrono::steady_clock;
        const auto now = Clock::now();
        if (!started_ || due_ < now) due_ = now;
        started_ = true;
        due_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
        std::this_thread::sleep_until(due_);
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point due_;
};

} // namespace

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
        if (!options.inputFile.empty()) {
            if (auto scriptError = input->LoadScript(options.inputFile)) {
                std::cerr << *scriptError << "\n";
                return 2;
            }
        }
        if (!options.screenshotFile.empty()) render->ScheduleScreenshot(options.screenshotFile, options.frames.value_or(1));
        // A scripted run (an input file, or a length given) ends as a headless one does, with
        // its summary line; with an input file and no length it lasts as long as the file.
        const bool untilScriptEnds = !options.inputFile.empty() && !options.frames && !options.seconds;
        const bool scripted = options.screenshotFile.empty() && (!options.inputFile.empty() || options.frames || options.seconds);
        FixedFrameClock clock;
        const auto start = std::chrono::steady_clock::now();
        long frames = 0;
        double seconds = 0;
        while (!engine.QuitRequested()) {
            const std::optional<float> recorded = input->NextScriptFrameDuration();
            if (untilScriptEnds && !recorded) break;
            const float real = render->PaceFrame();
            float dt = real;
            if (recorded || options.dtGiven) {
                dt = recorded.value_or(options.dt);
                clock.Wait(dt);
            }
            engine.RunFrame(dt);
            ++frames;
            seconds += dt;
            if (options.screenshotFile.empty() && options.frames && frames >= *options.frames) break;
            if (options.seconds && seconds >= *options.seconds - 1e-9) break;
        }
        input->StopRecording();
        if (!options.screenshotFile.empty() && render->ScreenshotError()) {
            std::cerr << "rollkey: " << *render->ScreenshotError() << "\n";
            return 1;
        }
        if (scripted) {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::cout << FormatSummary(Summarise(engine, frames, wall)) << std::endl;
        }
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}

} // namespace rk
