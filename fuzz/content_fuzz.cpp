// Feeds arbitrary bytes to the content loader and the input-file reader. The first byte picks
// the file the rest replaces in a copy of the shipped content (a scene, a template, a data
// asset, a material, the layers, the settings, the scene list, the mixer) or an input file;
// the game then starts on that content, loads its first scene and plays two frames. A content
// error is the expected answer; anything else (a crash, an exception of another kind, a
// sanitizer report) is a finding.
#include "app/AppSetup.h"
#include "platform/core/Log.h"
#include "platform/data/ContentError.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/setup/PlatformSetup.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// The files an input may replace, in the order of its first byte (modulo their number); the
/// last entry stands for an input file, read on its own.
constexpr const char* kSlots[] = {
    "scenes/Level0.json", "templates/Coin.json", "data/Level0.json", "data/MainCamera.json", "materials/Ball.json",
    "layers.json",        "settings.json",       "scenes.json",      "mixer.json",           "input"};
constexpr size_t kSlotCount = sizeof kSlots / sizeof kSlots[0];

struct Content {
    fs::path dir;
    std::map<std::string, std::optional<std::string>> originals;
    rk::TypeRegistry types;
};

Content* content = nullptr;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* source = std::getenv("ROLLKEY_FUZZ_ASSETS");
    content = new Content;
    content->dir = fs::temp_directory_path() / ("rollkey-fuzz-" + std::to_string(getpid()));
    fs::remove_all(content->dir);
    fs::copy(source ? source : RK_SOURCE_ASSETS, content->dir, fs::copy_options::recursive);
    for (size_t i = 0; i + 1 < kSlotCount; ++i) content->originals[kSlots[i]] = ReadFile(content->dir / kSlots[i]);
    rk::RegisterAllTypes(content->types);
    // Refusals are the expected answer; echoing each one would only slow the search.
    rk::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string slot = kSlots[data[0] % kSlotCount];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (slot == "input") {
        rk::InputScript script;
        (void)rk::InputScript::Parse(text, "fuzz.jsonl", script);
        return 0;
    }
    WriteFile(content->dir / slot, text);
    try {
        rk::EngineConfig config;
        config.assetsDir = content->dir.string();
        config.headless = true;
        rk::Engine engine(config, content->types);
        rk::AddHeadlessModules(engine);
        if (!engine.Scenes().LoadNow("0")) {
            engine.RunFrame(0.02f);
            engine.RunFrame(0.02f);
        }
    } catch (const rk::ContentError&) {}
    const auto& original = content->originals[slot];
    if (original) WriteFile(content->dir / slot, *original);
    else fs::remove(content->dir / slot);
    return 0;
}
