#pragma once

#include "support/TempDir.h"
#include "support/TestScene.h"

#include "level_flow/LevelData.h"
#include "level_flow/LevelFlowTypes.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/ContentLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/prefs/PrefsStore.h"
#include "save/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace rk::test {

/// What a level flow test scene holds.
struct LevelFlowOptions {
    std::string level = "Level1"; ///< the level asset the level scene plays
    bool withKey = true; ///< the level scene has its key
    bool withWinButtons = true; ///< the UIController lists its win button
};

/// A content folder of its own: three chained level records (Level0 -> Level1 -> Level2), the
/// map's icon settings, two lists of saved objects, a level map scene ("Map") and a level
/// scene ("Level") with a ball, its key behind a trigger relay, two dead zones (one inactive),
/// the run timer and score, the play interface, the win text, the leaderboard view and the
/// win button. Scenes are loaded by the test, so the store can be prepared first.
class LevelFlowScene {
public:
    explicit LevelFlowScene(LevelFlowOptions options = {}) : options_(std::move(options)) {
        Write("layers.json", R"({ "layers": ["Default", "Ground", "Player", "Triggers", "Coins"] })");
        Write("settings.json", R"({ })");
        Write("scenes.json", R"({ "scenes": ["Map", "Level"] })");
        Write("data/Level0.json", R"({ "type": "LevelData", "nextLevel": "asset:Level1" })");
        Write("data/Level1.json", R"({ "type": "LevelData", "nextLevel": "asset:Level2" })");
        Write("data/Level2.json", R"({ "type": "LevelData" })");
        Write(
            "data/LevelIcons.json",
            R"({ "type": "LevelUISettings", "Locked": "sprite:Ring", "Unlocked": "sprite:Circle", "Completed": "sprite:Checkmark", "ColorCompleted": [1, 0.8, 0, 1] })");
        Write("data/Doors.json", R"({ "type": "StatickObjectList", "staticObjects": ["Door", "Bridge"] })");
        Write("data/Gates.json", R"({ "type": "StatickObjectList", "staticObjects": ["Gate"] })");
        Write("scenes/Map.json", MapJson());
        Write("scenes/Level.json", LevelJson());
        scene_ = std::make_unique<TestScene>(TestSceneOptions{.assetsDir = content_.Path().string()});
        if (!scene_->Types().Find("LevelData")) RegisterLevelFlowTypes(scene_->Types());
        if (!scene_->GetEngine().GetModule<PhysicsModule>()) scene_->GetEngine().AddModule(std::make_unique<PhysicsModule>());
        if (!scene_->Types().Find("Body")) RegisterPhysicsTypes(scene_->Types());
    }

    TestScene& Test() { return *scene_; }
    Scene& GetScene() { return scene_->GetScene(); }
    PrefsStore& Prefs() { return scene_->GetEngine().Prefs(); }
    /// The save layer over the engine's store (level records read and write through it).
    SaveSystem Save() { return SaveSystem(Prefs()); }

    /// Loads a scene of the folder; fails the test when it does not load.
    void Load(const std::string& name) {
        const auto error = scene_->Load(name);
        ASSERT_EQ(error, std::nullopt) << *error;
    }
    /// The level record named `name` (loaded on first use, kept for the run).
    LevelData& Level(const std::string& name) {
        auto* level = dynamic_cast<LevelData*>(&scene_->GetEngine().Content().Asset(name));
        EXPECT_NE(level, nullptr) << name;
        return *level;
    }

    template <class T>
    T& At(const std::string& path) {
        return scene_->At<T>(path);
    }
    SceneObject* Object(const std::string& path) { return GetScene().FindObject(path); }

    /// Puts the ball at `at` and runs two frames, so that the triggers there notice it.
    void MoveBall(Vec3 at) {
        At<Body>("/Ball").SetPosition(at);
        scene_->Step(2);
    }
    static constexpr Vec3 kBallStart{0, 1, 0};
    static constexpr Vec3 kAtKey{10, 1, 0};
    static constexpr Vec3 kInPit{-10, 1, 0};
    static constexpr Vec3 kInClosedPit{0, 1, 10};

private:
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((content_.Path() / name).parent_path());
        std::ofstream(content_.Path() / name) << text;
    }

    static std::string MapJson() {
        std::string objects;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            objects += R"(
  { "name": "Icon)" +
                n + R"(", "components": [ { "type": "Image", "color": [0.5, 0.5, 0.5, 1] },
      { "type": "LevelUI", "levelData": "asset:Level)" +
                n + R"(", "lockImage": "/Map/Icon)" + n + R"(:Image", "settings": "asset:LevelIcons" } ] },
  { "name": "Barrier)" +
                n + R"(", "components": [ { "type": "BoxCollider", "size": [4, 4, 1] } ] },
  { "name": "Gate)" +
                n + R"(", "components": [ { "type": "LevelCollider", "levelData": "asset:Level)" + n + R"(", "collider": "/Map/Barrier)" +
                n + R"(:BoxCollider" } ] },)";
        }
        objects.pop_back();
        return R"({ "objects": [ { "name": "Map", "components": [ { "type": "Canvas" } ], "children": [)" + objects + R"( ] },
  { "name": "Door", "components": [ { "type": "StaticObjectSaver", "staticList": "asset:Doors" } ] },
  { "name": "Bridge", "components": [ { "type": "StaticObjectSaver", "staticList": "asset:Doors" } ] },
  { "name": "Gate", "components": [ { "type": "StaticObjectSaver", "staticList": "asset:Gates" } ] },
  { "name": "Stray", "components": [ { "type": "StaticObjectSaver", "staticList": "asset:Gates" } ] } ] })";
    }

    std::string LevelJson() const {
        const std::string key = options_.withKey ? R"(
  { "name": "Key", "position": [10, 1, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true }, { "type": "Key" },
      { "type": "ColliderController", "checkIsPlayer": true, "_OnVolumeEnter": [ { "target": "/Key:Key", "call": "OnPlayerEnter" } ] } ] },)"
                                                 : "";
        const std::string buttons = options_.withWinButtons ? R"(["/Win/Next:Button"])" : "[]";
        return R"({ "objects": [
  { "name": "Ball", "tag": "Player", "position": [0, 1, 0], "components": [
      { "type": "Body", "useGravity": false }, { "type": "SphereCollider", "radius": 0.5 }, { "type": "Ball" }, { "type": "BallUserControl" } ] },)" +
            key + R"(
  { "name": "Pit", "position": [-10, 1, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true }, { "type": "DeadZone" } ] },
  { "name": "ClosedPit", "active": false, "position": [0, 1, 10], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true }, { "type": "DeadZone" } ] },
  { "name": "Level", "components": [
      { "type": "Timer" },
      { "type": "ScoreManager" },
      { "type": "WinController", "currentLevel": "asset:)" +
            options_.level + R"(", "canvases": ["/Hud:UIArrayAlphaController"], "winText": "/WinText:UIArrayAlphaController" },
      { "type": "UIController", "winButtons": )" +
            buttons + R"( },
      { "type": "WinControllerUI", "canvasLevelID": "/Hud/Name:Text" } ] },
  { "name": "Hud", "components": [ { "type": "Canvas" }, { "type": "UIArrayAlphaController", "uiColorControllers": ["/Hud/Name:UIColorController"], "alphaStart": 1 } ],
    "children": [
      { "name": "Name", "components": [ { "type": "Text" }, { "type": "UIColorController", "currentColorAlpha": 1 } ] },
      { "name": "Done", "components": [ { "type": "Text" }, { "type": "LevelCompletedText" } ] } ] },
  { "name": "WinText", "components": [ { "type": "Canvas" }, { "type": "UIArrayAlphaController", "uiColorControllers": ["/WinText/Label:UIColorController"] } ],
    "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "You win" }, { "type": "UIColorController" } ] } ] },
  { "name": "Win", "components": [ { "type": "Canvas" },
      { "type": "LeaderbordUI", "mobileInput": "/Hud/Done", "Close": "/Win/Close:Button", "LeaderbordView": "/Win/View" } ],
    "children": [
      { "name": "View", "active": false },
      { "name": "Close", "active": false, "components": [ { "type": "Button" } ] },
      { "name": "Next", "active": false, "components": [ { "type": "Button" } ] } ] }
] })";
    }

    LevelFlowOptions options_;
    TempDir content_;
    std::unique_ptr<TestScene> scene_;
};

} // namespace rk::test
