#pragma once

// Level scenes in miniature for the level object tests: a headless engine with the fixture
// content of tests/fixtures/level_objects, real physics, audio and the render module in its
// headless form (particles, lights and material copies), and helpers that build floors,
// balls, crates and triggers or read authored objects inline.

#include "ball/Ball.h"
#include "platform/core/Scene.h"
#include "platform/data/ContentLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "support/TestScene.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace rk::test {

inline TestSceneOptions LevelObjectOptions(std::uint32_t seed) {
    TestSceneOptions options;
    options.assetsDir = std::string(RK_SOURCE_DIR) + "/tests/fixtures/level_objects";
    options.seed = seed;
    return options;
}

class LevelObjectScene {
public:
    explicit LevelObjectScene(std::uint32_t seed = 1) : scene_(LevelObjectOptions(seed)) {
        Engine& engine = scene_.GetEngine();
        if (!engine.GetModule<PhysicsModule>()) engine.AddModule(std::make_unique<PhysicsModule>());
        if (!scene_.Types().Find("MeshRenderer")) RegisterRenderTypes(scene_.Types());
        if (!engine.GetModule<RenderModule>()) engine.AddModule(std::make_unique<RenderModule>());
        engine.NewEmptyScene("Test");
    }

    TestScene& Test() { return scene_; }
    Engine& GetEngine() { return scene_.GetEngine(); }
    Scene& GetScene() { return scene_.GetScene(); }
    int Layer(const char* name) { return GetEngine().Content().Layers().IndexOf(name); }
    SceneObject& Create(std::string name, SceneObject* parent = nullptr) { return scene_.Create(std::move(name), parent); }
    SceneObject& Object(const char* path) { return *GetScene().FindObject(path); }
    void Step(int frames = 1, float dt = 0.02f) { scene_.Step(frames, dt); }
    void Advance(float seconds, float dt = 0.02f) { scene_.Advance(seconds, dt); }
    double Now() { return GetEngine().GetTime().GameTime(); }

    /// Reads authored objects (a JSON list in the scene file format) into the scene as a scene
    /// load does; throws ContentError naming "inline.json" when they do not fit.
    void Load(const std::string& objectsJson) { scene_.LoadObjects(objectsJson); }

    /// A static box whose top face is at `top`.
    SceneObject& Floor(float top = 0, Vec3 size = {40, 1, 40}, Vec3 at = {0, 0, 0}) {
        SceneObject& o = Create("Floor");
        o.SetLayer(Layer("Ground"));
        o.SetPosition({at.x, top - size.y / 2, at.z});
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    /// A dynamic sphere body without the Ball component.
    SceneObject& Sphere(std::string name, Vec3 at, float radius = 0.5f, float mass = 1) {
        SceneObject& o = Create(std::move(name));
        o.SetPosition(at);
        o.AddComponent<Body>().SetMass(mass);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        return o;
    }
    /// The player's ball: a sphere body tagged "Player" with the Ball component.
    SceneObject& PlayerBall(Vec3 at, float radius = 0.5f, float mass = 1) {
        SceneObject& o = Sphere("Ball", at, radius, mass);
        o.SetTag("Player");
        o.SetLayer(Layer("Player"));
        o.AddComponent<Ball>().raycastMask = LayerMask::Of(Layer("Ground"));
        return o;
    }
    /// A dynamic box body.
    SceneObject& Crate(std::string name, Vec3 at, float mass = 1) {
        SceneObject& o = Create(std::move(name));
        o.SetPosition(at);
        o.AddComponent<Body>().SetMass(mass);
        o.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        return o;
    }
    /// Objects at the scene root whose name is `name`.
    int CountRoots(const std::string& name) {
        int n = 0;
        for (size_t i = 0; i < GetScene().RootCount(); ++i) n += GetScene().Root(i).Name() == name && !GetScene().Root(i).IsDestroyed();
        return n;
    }

private:
    TestScene scene_;
};

} // namespace rk::test
