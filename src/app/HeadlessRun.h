#pragma once

#include "app/AppOptions.h"

#include <string>

namespace rk {

class Engine;

/// The outcome of a headless run, as its summary line reports it.
struct RunSummary {
    std::string scene;
    long frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    bool won = false;
    bool hasBall = false;
    float ballX = 0, ballY = 0, ballZ = 0;
};

/// "rollkey: scene=Level0 frames=600 game_seconds=10.00 wall_seconds=0.21 result=won ball=1.50,0.50,12.25"
std::string FormatSummary(const RunSummary& summary);

/// Runs the game loop with no window as fast as the machine allows; prints the summary line to
/// `stdout` and returns the exit code (0, or 2 for content errors and bad input files).
int RunHeadless(const AppOptions& options);

/// The summary of an engine's current state after `frames` frames and `wallSeconds`.
RunSummary Summarise(Engine& engine, long frames, double wallSeconds);

} // namespace rk
