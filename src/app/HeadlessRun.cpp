/*
 * Plays the game without a window and reports how it went. RunHeadless builds the engine, adds its
 * modules, loads the first scene, and only then attaches the input script and the recording. Its
 * loop runs frames back to back, with no waiting, until the game quits, the script ends or the
 * frame count is reached. Summarise then reads the final scene and FormatSummary makes the printed
 * line.
 */
#include "app/HeadlessRun.h"

#include "app/AppSetup.h"
#include "level_flow/WinController.h"
#include "platform/core/Log.h"
#include "platform/data/ContentError.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/setup/PlatformSetup.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace rk {

namespace {
// Depth-first search that tests an object before its children, so the first match in child order
// wins; null when the subtree has none.
const SceneObject* FindPlayer(const SceneObject& o) {
    if (o.CompareTag("Player")) return &o;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (const SceneObject* p = FindPlayer(o.Child(i))) return p;
    return nullptr;
}
} // namespace

std::string FormatSummary(const RunSummary& s) {
    char line[512];
    std::snprintf(line, sizeof line, "rollkey: scene=%s frames=%ld game_seconds=%.2f wall_seconds=%.2f result=%s", s.scene.c_str(),
                  s.frames, s.gameSeconds, s.wallSeconds, s.won ? "won" : "playing");
    std::string text = line;
    // The first part is already copied into text, so the buffer can be reused. Without a ball the
    // field is left out.
    if (s.hasBall) {
        std::snprintf(line, sizeof line, " ball=%.2f,%.2f,%.2f", s.ballX, s.ballY, s.ballZ);
        text += line;
    }
    return text;
}

RunSummary Summarise(Engine& engine, long frames, double wallSeconds) {
    RunSummary s;
    Scene& scene = engine.ActiveScene();
    s.scene = scene.Name();
    s.frames = frames;
    s.gameSeconds = engine.GetTime().GameTime();
    s.wallSeconds = wallSeconds;
    s.won = LevelCompleted(scene);
    for (size_t i = 0; i < scene.RootCount() && !s.hasBall; ++i) {
        if (const SceneObject* ball = FindPlayer(scene.Root(i))) {
            const Vec3 p = ball->Position();
            s.hasBall = true;
            s.ballX = p.x;
            s.ballY = p.y;
            s.ballZ = p.z;
        }
    }
    return s;
}

int RunHeadless(const AppOptions& options) {
    TypeRegistry types;
    RegisterAllTypes(types);
    const EngineConfig config = EngineConfigOf(options, true);
    // Declared outside the try block because the run below still needs it, and after types, so it
    // is destroyed first.
    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>(config, types);
        AddHeadlessModules(*engine);
        AddNetModule(*engine);
        if (auto error = engine->Scenes().LoadNow(options.scene)) {
            std::cerr << *error << "\n";
            return 2;
        }
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }

    InputModule* input = engine->GetModule<InputModule>();
    if (!options.inputFile.empty()) {
        if (auto error = input->LoadScript(options.inputFile)) {
            std::cerr << *error << "\n";
            return 2;
        }
    }
    if (!options.recordFile.empty()) {
        if (auto error = input->StartRecording(options.recordFile)) {
            std::cerr << *error << "\n";
            return 2;
        }
    }
    // With an input file and no length given, the run lasts as long as the file; frames take
    // the file's durations while it plays, then the --dt step.
    const bool untilScriptEnds = !options.inputFile.empty() && !options.frames && !options.seconds;
    // Rounded, not truncated: 1/60 as a float is slightly too large, so 10 seconds divides to
    // about 599.99997, which must give 600 frames.
    const long frames =
        options.frames ? *options.frames : static_cast<long>(std::lround((options.seconds ? *options.seconds : 10.0) / options.dt));
    const auto start = std::chrono::steady_clock::now();
    long ran = 0;
    while (!engine->QuitRequested()) {
        const std::optional<float> scripted = input->NextScriptFrameDuration();
        // Asked before each frame, so a count of 0 runs none. A given length also cuts a longer
        // script short; past a shorter script's end, frames take the --dt step.
        if (untilScriptEnds ? !scripted : ran >= frames) break;
        engine->RunFrame(scripted.value_or(options.dt));
        ++ran;
    }
    input->StopRecording();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << FormatSummary(Summarise(*engine, ran, wall)) << std::endl;
    return 0;
}

} // namespace rk
