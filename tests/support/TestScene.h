#pragma once

#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rk::test {

/// The content folder of the test fixtures (scenes, templates, data assets of tests/fixtures/content).
std::string FixtureContentDir();
/// The shipped content folder (assets/).
std::string ShippedContentDir();
/// The level scenes of the shipped scene list ("Level0", "Level1", ...), in its order.
std::vector<std::string> ShippedLevels();

struct TestSceneOptions {
    std::string assetsDir = FixtureContentDir();
    std::string dataDir; ///< "" keeps the preference store in memory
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
    /// Reads authored objects (a JSON list in the scene file format) into the active scene, as
    /// a scene load does; references resolve among them first, then in the scene. Throws
    /// ContentError naming "inline.json" when they do not fit.
    void LoadObjects(const std::string& objectsJson);

    /// The object at `path` of the active scene, or nullptr.
    SceneObject* Object(const std::string& path) { return GetScene().FindObject(path); }
    /// The component T of the object at `path`; a test failure naming the path when either is missing.
    template <class T>
    T& At(const std::string& path) {
        SceneObject* object = Object(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

private:
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<Engine> engine_;
};

} // namespace rk::test
