#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "app/WindowedRun.h"
#include "platform/prefs/DataFolderLock.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

/// The shipped content: ./assets when run from the project folder, else the one this
/// program was built from.
std::string DefaultAssetsDir() {
    if (std::filesystem::exists("assets/scenes.json")) return "assets";
    return RK_DEFAULT_ASSETS_DIR;
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Helper threads share two heaps rather than one each. (Sending every block of 128 KiB and
    // more straight back to the system as well saved some 4 MiB but cost 5-7 % of Level0's frame
    // rate in interleaved runs.)
    mallopt(M_ARENA_MAX, 2);
#endif
    rk::AppOptions options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = rk::ParseAppOptions(args, options)) {
        std::cerr << "rollkey: " << *error << "\n" << rk::AppUsage();
        return 64;
    }
    if (options.help) {
        std::cout << rk::AppUsage();
        return 0;
    }
    if (options.assetsDir.empty()) options.assetsDir = DefaultAssetsDir();
    if (options.dataDir.empty()) options.dataDir = rk::DefaultDataDir();
    // Two copies writing one store would each overwrite the other's progress with their own.
    std::string lockProblem;
    const auto lock = rk::DataFolderLock::Acquire(options.dataDir, lockProblem);
    if (!lock) {
        std::cerr << "rollkey: " << lockProblem << "\n";
        return 75;
    }
    if (options.headless) return rk::RunHeadless(options);
    return rk::RunWindowed(options);
}
