#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rk {

struct EngineConfig;

/// The command line of `rollkey`.
struct AppOptions {
    bool headless = false;
    std::string scene = "0"; ///< name or index in the scene list
    std::optional<long> frames; ///< run this many frames, then stop
    std::optional<double> seconds; ///< or this much real time of frames
    float dt = 1.0f / 60.0f; ///< frame time of headless runs
    bool dtGiven = false; ///< --dt was on the command line (a window then runs frames of dt too)
    std::string inputFile; ///< scripted input or a recording to replay
    std::string recordFile; ///< record the run's input here
    std::string dataDir; ///< folder of the preference store
    std::string assetsDir; ///< content folder
    std::string screenshotFile; ///< save the last frame as PNG (windowed)
    std::uint32_t seed = 1;
    bool passTimes = false; ///< time each drawing pass and print the means at the end (windowed)
    bool help = false;
};

/// Longest headless run --seconds accepts (about 115 days of frames).
constexpr double kMaxRunSeconds = 1e7;
/// Most frames a --seconds run may take at its --dt.
constexpr long kMaxRunFrames = 1'000'000'000'000L;

/// Parses the arguments; the message of the first bad one on failure.
std::optional<std::string> ParseAppOptions(const std::vector<std::string>& args, AppOptions& out);
/// The usage text printed by --help and after a bad argument.
const char* AppUsage();
/// The engine set-up the options ask for (content folder, data folder, seed).
EngineConfig EngineConfigOf(const AppOptions& options, bool headless);
/// $XDG_DATA_HOME/rollkey, or ~/.local/share/rollkey.
std::string DefaultDataDir();

} // namespace rk
