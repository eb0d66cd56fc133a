#pragma once

// Scenes with real physics for the physics, ball and level object tests: a headless engine
// with the physics module, helpers that build floors, balls and triggers, and a recorder of
// physics notices.

#include "platform/core/Scene.h"
#include "platform/data/ContentLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactInfo.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestScene.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace rk::test {

/// A TestScene whose scenes have a PhysicsWorld (the fixture content's layers: Default,
/// Ground, Player, Triggers, Coins; Player and Coins never meet).
class PhysicsScene {
public:
    PhysicsScene() {
        if (!scene_.GetEngine().GetModule<PhysicsModule>()) scene_.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        if (!scene_.Types().Find("Body")) RegisterPhysicsTypes(scene_.Types());
    }
    TestScene& Test() { return scene_; }
    Scene& GetScene() { return scene_.GetScene(); }
    PhysicsWorld& World() { return *PhysicsWorld::Of(scene_.GetScene()); }
    int Layer(const char* name) { return scene_.GetEngine().Content().Layers().IndexOf(name); }
    SceneObject& Create(std::string name, SceneObject* parent = nullptr) { return scene_.Create(std::move(name), parent); }
    /// Frames of `dt` (one physics step per frame by default).
    void Step(int frames = 1, float dt = 0.02f) { scene_.Step(frames, dt); }
    void Advance(float seconds) { scene_.Advance(seconds); }

    /// Reads authored objects (a JSON list in the scene file format) into the scene, as a scene
    /// load does; throws ContentError naming "inline.json" when they do not fit.
    void Load(const std::string& objectsJson) { scene_.LoadObjects(objectsJson); }

    /// A static box whose top face is at `top`, centred on (x, z).
    SceneObject& Floor(float top = 0, Vec3 size = {40, 1, 40}, Vec3 at = {0, 0, 0}, const char* layer = "Default") {
        SceneObject& o = Create("Floor");
        o.SetLayer(Layer(layer));
        o.SetPosition({at.x, top - size.y / 2, at.z});
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    /// A dynamic ball of `radius` and `mass` at `at`.
    SceneObject& Ball(Vec3 at, float radius = 0.5f, float mass = 1, const char* layer = "Default") {
        SceneObject& o = Create("Ball");
        o.SetLayer(Layer(layer));
        o.SetPosition(at);
        o.AddComponent<Body>().SetMass(mass);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        return o;
    }
    /// A static trigger box.
    SceneObject& TriggerBox(Vec3 at, Vec3 size, const char* layer = "Default") {
        SceneObject& o = Create("Trigger");
        o.SetLayer(Layer(layer));
        o.SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        return o;
    }

private:
    TestScene scene_;
};

/// Counts the physics notices its object receives, by the other collider's object name.
class NoticeRecorder : public Component {
public:
    struct Entry {
        std::string kind; ///< "enter", "exit", "contact", "end"
        std::string other; ///< name of the other collider's object
        Vec3 relativeVelocity{0, 0, 0};
    };
    std::vector<Entry> entries;

    void OnTriggerEnter(Collider& other) override { entries.push_back({"enter", other.Owner().Name()}); }
    void OnTriggerExit(Collider& other) override { entries.push_back({"exit", other.Owner().Name()}); }
    void OnContact(const ContactInfo& c) override { entries.push_back({"contact", c.otherObject->Name(), c.relativeVelocity}); }
    void OnContactEnd(const ContactInfo& c) override { entries.push_back({"end", c.otherObject->Name(), c.relativeVelocity}); }

    int Count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (const auto& e : entries) n += e.kind == kind && (other.empty() || e.other == other);
        return n;
    }
    std::string Sequence() const {
        std::string s;
        for (const auto& e : entries) s += (s.empty() ? "" : " ") + e.kind + ":" + e.other;
        return s;
    }
};

} // namespace rk::test
