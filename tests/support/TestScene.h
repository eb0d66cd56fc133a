#pragma once

#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rk::test {

/// The content folder of the test fixtures (scenes, templates, data assets of tests/fixtures/content).
std::string FixtureContentDir();
/// The shipped content folder (assets/).
std::string ShippedContentDir();

struct TestSceneOptions {
    std::string assetsDir = FixtureContentDir();
    std::string dataDir;  ///< "" keeps the preference store in memory
    std::uint32_t seed = 1;
};

/// A real engine in headless mode (every platform and game class registered, every headless
/// module added: physics, input...) with an empty active scene, stepped with a fixed frame time.
class TestScene {
public:
    explicit TestScene(TestSceneOptions options = {});
    ~TestScene();

    Engine& GetEngine() { return *engine_; }
    /// The active scene (it changes when a load switches scenes).
    Scene& GetScene() { return engine_->ActiveScene(); }
    /// The registry the engine reads content with; tests may register their own classes.
    TypeRegistry& Types() { return *types_; }

    /// A new active object in the active scene.
    SceneObject& Create(std::string name, SceneObject* parent = nullptr) { return GetScene().CreateObject(std::move(name), parent); }

    /// Runs `frames` frames of `dt` seconds of real time each.
    void Step(int frames = 1, float dt = 0.02f);
    /// Runs frames of `dt` until `seconds` of real time have passed (rounded to whole frames).
    void Advance(float seconds, float dt = 0.02f);
    /// Loads a scene of the content by name or index now; the error message on failure.
    std::optional<std::string> Load(const std::string& nameOrIndex);

private:
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<Engine> engine_;
};

} // namespace rk::test
