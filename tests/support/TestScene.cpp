/*
 * Runs an engine without a window for tests and steps it by hand with a chosen frame time.
 * Construction registers the types, creates the engine, adds the headless modules and then opens
 * an empty scene. Content can come from a named scene or from inline JSON.
 */
#include "support/TestScene.h"

#include "app/AppSetup.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ReadContext.h"
#include "platform/setup/PlatformSetup.h"
#include "support/TestTypes.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <fstream>
#include <random>
#include <regex>

namespace rk::test {

std::string FixtureContentDir() { return std::string(RK_SOURCE_DIR) + "/tests/fixtures/content"; }
std::string ShippedContentDir() { return std::string(RK_SOURCE_DIR) + "/assets"; }

std::vector<std::string> ShippedLevels() {
    std::ifstream list(ShippedContentDir() + "/scenes.json");
    std::vector<std::string> levels;
    // The whole name has to match, so Level12 is taken and Level1b is not; the order is that of
    // the scene list.
    const std::regex level(R"(Level\d+)");
    const nlohmann::json scenes = nlohmann::json::parse(list)["scenes"];
    for (const auto& scene : scenes)
        if (std::regex_match(scene.get<std::string>(), level)) levels.push_back(scene.get<std::string>());
    return levels;
}

TestScene::TestScene(TestSceneOptions options) : types_(std::make_unique<TypeRegistry>()) {
    RegisterAllTypes(*types_);
    RegisterTestTypes(*types_);
    EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.headless = true;
    engine_ = std::make_unique<Engine>(config, *types_);
    AddHeadlessModules(*engine_);
    engine_->NewEmptyScene("Test");
}

TestScene::~TestScene() = default;

void TestScene::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame(dt);
}

// Rounds to whole frames, because a float quotient just under 30 would otherwise be cut to 29.
void TestScene::Advance(float seconds, float dt) { Step(static_cast<int>(std::lround(seconds / dt)), dt); }

std::optional<std::string> TestScene::Load(const std::string& nameOrIndex) { return engine_->Scenes().LoadNow(nameOrIndex); }

void TestScene::LoadObjects(const std::string& objectsJson) {
    ReadContext context(engine_->Content(), "inline.json");
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (const Json& object : Json::parse(objectsJson)) roots.push_back(ReadObject(object, context, "", false));
    // References are resolved before the roots join the scene, so the new roots are searched first
    // and the scene only when no root name matches. For "/Panel/Title" the root is Panel and the
    // rest, from position 6, is Title.
    context.RunDeferred([&roots, this](std::string_view path) -> SceneObject* {
        std::string_view rest = path;
        if (rest.starts_with("/")) rest.remove_prefix(1);
        const std::string_view rootName = rest.substr(0, rest.find('/'));
        for (auto& root : roots) {
            if (root->Name() != rootName) continue;
            if (rootName.size() == rest.size()) return root.get();
            return root->FindChild(rest.substr(rootName.size() + 1));
        }
        return GetScene().FindObject(path);
    });
    GetScene().AttachAll(std::move(roots));
}

} // namespace rk::test
