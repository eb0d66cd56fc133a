/*
 * Turns the command line into an AppOptions and hands the engine its share of it. ParseAppOptions
 * walks the arguments once, storing each value as soon as it passes its own check, then tests the
 * combinations no single argument can settle. An empty result means success; a string is the
 * message to show. EngineConfigOf copies the fields an engine is built from, while DefaultDataDir
 * works from the environment alone.
 */
#include "app/AppOptions.h"

#include "platform/engine/Engine.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace rk {

const char* AppUsage() {
    return "usage: rollkey [--scene NAME|INDEX] [--frames N | --seconds S] [--dt SECONDS] [--input FILE]\n"
           "               [--record FILE] [--data-dir DIR] [--assets DIR] [--seed N] [--screenshot FILE]\n"
           "               [--pass-times]\n"
           "       rollkey --headless [--scene NAME|INDEX] [--frames N | --seconds S] [--dt SECONDS]\n"
           "               [--input FILE] [--record FILE] [--data-dir DIR] [--assets DIR] [--seed N]\n"
           "  --headless       run the game loop with no window and no audio device, as fast as possible\n"
           "  --scene S        the scene to start with, by name or index in assets/scenes.json (default 0)\n"
           "  --frames N       stop after N frames\n"
           "  --seconds S      stop after S seconds of frames (headless: default 10; a window: until\n"
           "                   closed; at most 10000000)\n"
           "  --dt SECONDS     frame time (headless default 0.0166667; a window then runs fixed frames\n"
           "                   of it); with --input, of the frames after the file ends\n"
           "  --input FILE     play this input file or recording (its frame times too), in a window\n"
           "                   or headless; the run then ends with the recording unless --frames or\n"
           "                   --seconds says otherwise\n"
           "  --record FILE    record the run's input to FILE\n"
           "  --data-dir DIR   keep the player's data in DIR (default $XDG_DATA_HOME/rollkey)\n"
           "  --assets DIR     read the content from DIR (default: the shipped assets/)\n"
           "  --seed N         seed of the random numbers (default 1)\n"
           "  --screenshot F   save frame N (--frames) as a PNG and exit\n"
           "  --pass-times     wait for the GPU after each drawing pass, and print each pass's mean\n"
           "                   time, draw calls and triangles a frame at the end of the run\n";
}

namespace {
// The whole text must be one number: from_chars stops at the first character it cannot use, so
// "12x" leaves ptr short of end and fails, as do an empty text and a leading space or plus sign. A
// value too large for T sets ec. For floating-point types "inf" and "nan" do parse, so callers
// must range-check.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

// Options may come in any order, and a repeated one overwrites the earlier value. A failure
// returns at once and leaves in out what was stored before it. --help does not stop the loop: a
// bad argument after it is still reported.
std::optional<std::string> ParseAppOptions(const std::vector<std::string>& args, AppOptions& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value and moves i past it, so the loop does not
        // read it as an option. Its look does not matter: "--scene --headless" asks for a scene
        // named "--headless".
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") out.headless = true;
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--pass-times") out.passTimes = true;
        else if (a == "--scene") {
            if (!value(out.scene)) return "--scene needs a scene name or index";
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0) return "--frames needs a whole number of frames";
            out.frames = n;
        } else if (a == "--seconds") {
            // The range test below is negated as a whole because every comparison with NaN is
            // false: "nan" is then refused instead of slipping through.
            double s = 0;
            // Past this the frame count no longer fits, and no run is meant to last that long.
            if (!value(v) || !ParseNumber(v, s) || !(s >= 0 && s <= kMaxRunSeconds))
                return "--seconds needs a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxRunSeconds));
            out.seconds = s;
        } else if (a == "--dt") {
            float dt = 0;
            if (!value(v) || !ParseNumber(v, dt) || !(dt > 0) || dt > 1) return "--dt needs a frame time in seconds, above 0 and at most 1";
            out.dt = dt;
            out.dtGiven = true;
        } else if (a == "--input") {
            if (!value(out.inputFile)) return "--input needs a file";
        } else if (a == "--record") {
            if (!value(out.recordFile)) return "--record needs a file";
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return "--data-dir needs a folder";
        } else if (a == "--assets") {
            if (!value(out.assetsDir)) return "--assets needs a folder";
        } else if (a == "--screenshot") {
            if (!value(out.screenshotFile)) return "--screenshot needs a file";
        } else if (a == "--seed") {
            std::uint32_t seed = 0;
            // The unsigned target makes from_chars refuse a minus sign, so "-1" is an error, not a
            // wrapped seed.
            if (!value(v) || !ParseNumber(v, seed)) return "--seed needs a whole number";
            out.seed = seed;
        } else {
            return "unknown argument \"" + a + "\"";
        }
    }
    if (out.frames && out.seconds) return "give --frames or --seconds, not both";
    // Checked after the loop because --dt may follow --seconds. At the default step the longest
    // run, 10000000 seconds, is about 600 million frames and passes; at --dt 0.000001 it would be
    // about 10^13, over the limit.
    if (out.seconds && *out.seconds / out.dt > static_cast<double>(kMaxRunFrames))
        return "--seconds " + std::to_string(*out.seconds) + " at --dt " + std::to_string(out.dt) + " makes more than " +
            std::to_string(kMaxRunFrames) + " frames";
    if (out.dtGiven && !out.inputFile.empty() && !out.frames && !out.seconds)
        return "--dt has no effect with --input alone: the input file gives every frame's duration; add --frames or "
               "--seconds to run on at --dt after the file ends";
    return std::nullopt;
}

// The caller decides headless; options.headless is not read here.
EngineConfig EngineConfigOf(const AppOptions& options, bool headless) {
    EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.headless = headless;
    return config;
}

// A variable that is set but empty counts as unset. With neither usable, the folder goes under the
// system's temporary directory.
std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "rollkey").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local" / "share" / "rollkey").string();
    return (fs::temp_directory_path() / "rollkey").string();
}

} // namespace rk
