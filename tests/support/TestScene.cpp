#include "support/TestScene.h"

#include "app/AppSetup.h"
#include "platform/setup/PlatformSetup.h"
#include "support/TestTypes.h"

#include <atomic>
#include <cmath>
#include <random>

namespace rk::test {

std::string FixtureContentDir() { return std::string(RK_SOURCE_DIR) + "/tests/fixtures/content"; }
std::string ShippedContentDir() { return std::string(RK_SOURCE_DIR) + "/assets"; }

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

void TestScene::Advance(float seconds, float dt) { Step(static_cast<int>(std::lround(seconds / dt)), dt); }

std::optional<std::string> TestScene::Load(const std::string& nameOrIndex) { return engine_->Scenes().LoadNow(nameOrIndex); }

} // namespace rk::test
