#include "support/TestScene.h"

#include "game/GameTypes.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeBuilder.h"
#include "platform/data/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace rk::test {
namespace {

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream file(path);
    return nlohmann::json::parse(file);
}

/// Every "type" named in `document`, and every template and data asset it refers to, followed
/// into those files: what a level may spawn later (a spawner's rocks, a robot's coin) counts too.
void CollectNamedTypes(const nlohmann::json& document, std::set<std::string>& types, std::set<std::string>& visited) {
    if (document.is_object()) {
        for (const auto& [key, value] : document.items()) {
            if (key == "type" && value.is_string()) types.insert(value.get<std::string>());
            // An instance names its template bare ("Key"); a spawner's "template" field holds a
            // reference ("template:Crate"), which the string case below follows.
            if (key == "template" && value.is_string() && !value.get<std::string>().starts_with("template:")) {
                const std::string file = ShippedContentDir() + "/templates/" + value.get<std::string>() + ".json";
                if (visited.insert(file).second) CollectNamedTypes(ReadJson(file), types, visited);
            }
            CollectNamedTypes(value, types, visited);
        }
    } else if (document.is_array()) {
        for (const auto& value : document) CollectNamedTypes(value, types, visited);
    } else if (document.is_string()) {
        const std::string text = document.get<std::string>();
        for (const auto& [prefix, folder] : {std::pair{"template:", "/templates/"}, std::pair{"asset:", "/data/"}}) {
            if (!text.starts_with(prefix)) continue;
            const std::string file = ShippedContentDir() + folder + text.substr(std::string(prefix).size()) + ".json";
            if (visited.insert(file).second) CollectNamedTypes(ReadJson(file), types, visited);
        }
    }
}

/// The content names of the classes the level-object, camera and key-relay modules register.
std::set<std::string> LevelObjectClasses() {
    TypeRegistry registry;
    RegisterLevelObjectTypes(registry);
    RegisterCameraTypes(registry);
    RegisterInputEventTypes(registry);
    const std::vector<std::string> names = registry.Names();
    std::set<std::string> classes;
    for (const std::string& name : names) {
        const TypeInfo* info = registry.Find(name);
        if (info && (info->kind == TypeInfo::Kind::Component || info->kind == TypeInfo::Kind::Asset)) classes.insert(name);
    }
    return classes;
}

// Each level is loaded by the engine, and the classes of the components its objects carry are
// gathered along with those of the templates and data assets it refers to; together the levels
// must use every level-object class there is.
TEST(LevelObjectsInLevels, EveryLevelObjectClassAppearsInALevel) {
    TestScene game(TestSceneOptions{.assetsDir = ShippedContentDir()});
    std::set<std::string> used;
    std::set<std::string> visited;
    for (const std::string& level : ShippedLevels()) {
        SCOPED_TRACE(level);
        ASSERT_EQ(game.Load(level), std::nullopt);
        std::vector<const SceneObject*> open;
        for (size_t i = 0; i < game.GetScene().RootCount(); ++i) open.push_back(&game.GetScene().Root(i));
        while (!open.empty()) {
            const SceneObject* o = open.back();
            open.pop_back();
            for (size_t i = 0; i < o->ComponentCount(); ++i)
                if (const TypeInfo* info = game.Types().Find(std::type_index(typeid(o->ComponentAt(i))))) used.insert(info->name);
            for (size_t i = 0; i < o->ChildCount(); ++i) open.push_back(&o->Child(i));
        }
        CollectNamedTypes(ReadJson(ShippedContentDir() + "/scenes/" + level + ".json"), used, visited);
    }
    // A move state is a data asset that no component holds (the platforms move by their own
    // tweens), so no level can refer to one.
    std::set<std::string> classes = LevelObjectClasses();
    classes.erase("PlatformMoveState");
    ASSERT_FALSE(classes.empty());
    for (const std::string& name : classes) EXPECT_TRUE(used.contains(name)) << name << " appears in no level";
}

// A coin pays once for good only when its name is in the saved list of one-time objects (the
// list's order gives the saved keys, so it only grows at its end): every coin every level places
// is listed there, once.
TEST(LevelObjectsInLevels, EveryCoinOfEveryLevelIsListedOnceAmongTheOneTimeObjects) {
    const nlohmann::json listed = ReadJson(ShippedContentDir() + "/data/CoinsTaken.json")["staticObjects"];
    std::set<std::string> names;
    for (const auto& name : listed) EXPECT_TRUE(names.insert(name.get<std::string>()).second) << name << " is listed twice";
    for (const std::string& level : ShippedLevels()) {
        std::vector<nlohmann::json> open{ReadJson(ShippedContentDir() + "/scenes/" + level + ".json")};
        while (!open.empty()) {
            const nlohmann::json o = std::move(open.back());
            open.pop_back();
            if (o.is_object() && o.value("template", "") == "Coin") {
                EXPECT_TRUE(names.contains(o.value("name", "Coin"))) << level << ": " << o.value("name", "Coin") << " is not in CoinsTaken";
            }
            if (o.is_structured())
                for (const auto& child : o) open.push_back(child);
        }
    }
}

} // namespace
} // namespace rk::test
