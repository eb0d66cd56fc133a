#include "app/WindowedRun.h"

#include "app/AppSetup.h"
#include "app/HeadlessRun.h"
#include "platform/data/ContentError.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/setup/PlatformSetup.h"
#include "save/SaveSystem.h"
#include "settings_ui/DisplayPage.h"

#include <chrono>
#include <exception>
#include <iomanip>
#include <iostream>
#include <thread>

namespace rk {

namespace {

/// Holds frames of a fixed or recorded length to the wall clock, so a replay in a window plays at
/// the speed it was recorded. A run that falls behind (a slow frame, a hidden window) does not
/// hurry to catch up: the plan restarts from the present.
class FixedFrameClock {
public:
    /// Waits for the slot of the frame about to run, `frameSeconds` long. On schedule it starts
    /// when the frame before has had its length; behind (the frame before took longer), it
    /// starts at once.
    void Wait(float frameSeconds) {
        using Clock = std::chrono::steady_clock;
        auto start = Clock::now();
        if (started_ && due_ > start) {
            std::this_thread::sleep_until(due_);
            start = due_;
        }
        started_ = true;
        due_ = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point due_;
};

/// The means of the frames' pass times and counts for --pass-times, after the first frames
/// (programs compiled on first use, the sky's cloud map filling).
class PassTally {
public:
    /// Counts the frame just run, which took `frameMs` of wall time (the pacing wait before it not
    /// included).
    void Add(const RenderStats& stats, double frameMs) {
        if (++seen_ <= kWarmFrames) return;
        ++frames_;
        frameMs_ += frameMs;
        for (int i = 0; i < kFramePassCount; ++i) {
            ms_[i] += stats.passMs[i];
            cpuMs_[i] += stats.passCpuMs[i];
        }
        drawCalls_ += stats.drawCalls;
        shadowDrawCalls_ += stats.shadowDrawCalls;
        triangles_ += static_cast<double>(stats.triangles);
        culled_ += stats.culledObjects;
        particles_ += stats.particles;
    }
    void Print(std::ostream& out) const {
        if (frames_ == 0) {
            out << "pass times: no frame after the first " << kWarmFrames << "\n";
            return;
        }
        const double n = static_cast<double>(frames_);
        // Each pass's mean, then the sum of them.
        const auto passes = [&out, n](const double(&ms)[kFramePassCount]) {
            double total = 0;
            for (int i = 0; i < kFramePassCount; ++i) {
                out << " " << kFramePassNames[i] << " " << ms[i] / n;
                total += ms[i];
            }
            out << ", drawing " << total / n;
        };
        out << std::fixed << std::setprecision(2) << "pass times, mean of " << frames_ << " frames (ms, the GPU waited for after each):";
        passes(ms_);
        out << " of the frame's " << frameMs_ / n << "\n";
        out << "processor time per pass, mean (ms, all the process's threads):";
        passes(cpuMs_);
        out << "\n"
            << std::setprecision(0) << "per frame: " << drawCalls_ / n << " draw calls (" << shadowDrawCalls_ / n
            << " into the shadow map), " << triangles_ / n << " triangles, " << culled_ / n << " renderers culled, " << particles_ / n
            << " particles\n";
    }

private:
    static constexpr long kWarmFrames = 30;
    long seen_ = 0, frames_ = 0;
    double ms_[kFramePassCount] = {};
    double cpuMs_[kFramePassCount] = {};
    double frameMs_ = 0;
    double drawCalls_ = 0, shadowDrawCalls_ = 0, triangles_ = 0, culled_ = 0, particles_ = 0;
};

} // namespace

int RunWindowed(const AppOptions& options) {
    TypeRegistry types;
    RegisterAllTypes(types);
    const EngineConfig config = EngineConfigOf(options, false);
    try {
        Engine engine(config, types);
        // The window opens as the Display page left it, read from the engine's store.
        const SaveSystem save(engine.GetServices().Prefs());
        const DisplayMode saved = DisplayPage::SavedMode(save);
        WindowSettings settings;
        const bool screenshot = !options.screenshotFile.empty();
        // A screenshot needs no one to look at it: it may draw off screen when there is no
        // display, and is always of a 1280 × 720 window, whatever the player chose.
        settings.allowOffscreen = screenshot;
        settings.hidden = screenshot;
        if (!screenshot) {
            settings.width = saved.width;
            settings.height = saved.height;
            settings.fullscreen = saved.fullscreen;
        }
        // The first scene's objects are built on a helper thread while the window and its GL
        // context open (the two share nothing: the build reads only the content library); the
        // switch to it waits for the modules, as a load does.
        SceneLoader& scenes = engine.Scenes();
        SceneLoader::BuiltScene first;
        std::optional<std::string> buildError;
        std::exception_ptr buildFailure;
        std::thread builder([&] {
            try {
                buildError = scenes.Build(options.scene, first);
            } catch (...) {
                buildFailure = std::current_exception();
            }
        });
        std::string error;
        std::unique_ptr<Window> window = Window::Create(settings, error);
        builder.join();
        if (buildFailure) std::rethrow_exception(buildFailure);
        if (!window) {
            std::cerr << "rollkey: cannot open a window (" << error << "); run `rollkey --headless` to play without one\n";
            return 1;
        }
        Subscription windowEvents = AddWindowedModules(engine, std::move(window));
        auto* render = engine.GetModule<RenderModule>();
        if (!render->StartError().empty()) {
            std::cerr << "rollkey: the renderer could not start: " << render->StartError() << "\n";
            return 1;
        }
        GraphicsSettings& graphics = render->Graphics();
        graphics.SetDisplay({settings.fullscreen, settings.width, settings.height});
        if (const auto vsync = DisplayPage::SavedVSync(save)) graphics.SetVSyncCount(*vsync);
        auto* input = engine.GetModule<InputModule>();
        if (!options.recordFile.empty()) {
            if (auto recordError = input->StartRecording(options.recordFile)) {
                std::cerr << *recordError << "\n";
                return 2;
            }
        }
        if (!buildError) buildError = scenes.SwitchTo(first);
        if (buildError) {
            std::cerr << *buildError << "\n";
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
        render->SetPassTiming(options.passTimes);
        PassTally tally;
        FixedFrameClock clock;
        const auto start = std::chrono::steady_clock::now();
        long frames = 0;
        double seconds = 0;
        while (!engine.QuitRequested()) {
            const std::optional<float> recorded = input->NextScriptFrameDuration();
            if (untilScriptEnds && !recorded) break;
            // The Display page's choice, or a full-screen key's, before the frame is drawn.
            graphics.SetDisplay(render->GetWindow()->SyncDisplayMode(graphics.Display()));
            // A frame of a given length (a recording's, or --dt) is paced by the fixed clock
            // alone: the level's frame-rate cap on top made each frame wait on two schedules out
            // of step with each other, up to twice a frame's length.
            float dt = 0;
            if (recorded || options.dtGiven) {
                dt = recorded.value_or(options.dt);
                clock.Wait(dt);
            } else {
                dt = render->PaceFrame();
            }
            const auto frameStart = std::chrono::steady_clock::now();
            engine.RunFrame(dt);
            if (options.passTimes)
                tally.Add(render->Stats(),
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
            ++frames;
            seconds += dt;
            if (options.screenshotFile.empty() && options.frames && frames >= *options.frames) break;
            if (options.seconds && seconds >= *options.seconds - 1e-9) break;
        }
        input->StopRecording();
        if (options.passTimes) tally.Print(std::cout);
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
