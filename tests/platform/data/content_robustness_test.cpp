/*
 * Checks that broken content is turned away with a precise message instead of a crash or a silent
 * load. One test writes small content folders from JSON text, starts the game on each and compares
 * the whole refusal, from the file path to the echoed value. The other feeds stored inputs to the
 * shipped content or to the input script parser and checks only how the message begins. Content
 * goes through StartAndLoad, which turns a thrown ContentError and a returned refusal into the
 * same optional text. Folders are built anew for each case, so no broken file reaches the next
 * one.
 */
#include "support/TestScene.h"
#include "support/TestTypes.h"

#include "platform/data/ContentError.h"
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace rk::test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

/// A content folder of scene "S" (after a first scene "Before"), with `files` written over it.
struct Content {
    TempDir dir;
    explicit Content(const Files& files) {
        // These files form the base, so a case lists only what it breaks or adds. scenes/S.json is
        // not among them: the cases that break layers.json, settings.json or scenes.json leave it
        // out, so their expected messages also require that file to be refused before the absent
        // scene is reported.
        Write("scenes.json", R"({ "scenes": ["Before", "S"] })");
        Write("layers.json", R"({ "layers": ["Default", "Ground", "Player"] })");
        Write("scenes/Before.json", R"({ "objects": [ { "name": "Old" } ] })");
        Write("templates/Box.json", R"({ "name": "Box", "children": [ { "name": "Lid" } ] })");
        // Written last, a case's file replaces a base file of the same name whole; nothing is
        // merged. A case with its own layers.json therefore has just the layers it lists.
        for (const auto& [name, text] : files) Write(name, text);
    }
    void Write(const std::string& name, const std::string& text) {
        // An output stream creates a file but not its folder, so folders such as scenes/ or data/
        // are made first. One that already exists is no error.
        fs::create_directories((dir.Path() / name).parent_path());
        // Binary mode keeps each newline as written, and the temporary stream closes at the end of
        // the statement, so the text has reached the file before the game starts reading.
        std::ofstream(dir.Path() / name, std::ios::binary | std::ios::trunc) << text;
    }
    // Forward slashes on every platform, the form in which the expected messages spell the path.
    std::string Path(const std::string& name) const { return (dir.Path() / name).generic_string(); }
};

/// What the game says when it starts on `content` and loads scene `scene`: the refusal, or
/// nothing when the content loads.
std::optional<std::string> StartAndLoad(const std::string& assetsDir, const std::string& scene) {
    // The scene is both built and loaded inside the try, so a refusal thrown at either step ends
    // up as text. Only ContentError is caught: an exception of an unrelated type leaves the
    // function and fails the test rather than passing for a refusal.
    try {
        TestScene t({.assetsDir = assetsDir});
        return t.Load(scene);
    } catch (const ContentError& e) {
        // Copied into a string, since the text behind what() lasts no longer than the exception.
        return std::string(e.what());
    }
}

// Pastes the text in unchecked, so one string can hold several objects parted by commas, as in the
// case of two equal root names, or nesting too deep to parse.
std::string Scene(const std::string& objects) { return R"({ "objects": [ )" + objects + " ] }"; }
// A count of 0 or less gives an empty string. In the array case 13 characters come before the
// first bracket. The outer object is nesting level 1, so bracket 128 opens level 129, the first
// beyond the limit of 128, at column 13 + 128 = 141.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
/// `levels` objects each the only child of the one before, the innermost named "Deep".
std::string NestedChildren(int levels) {
    // Each level opens an object and an array, two levels of JSON nesting in 29 characters, and
    // Scene adds two more around them in 15. With 100000 levels the parser stops at JSON level
    // 129, the object of the 64th "N": column 15 + 63 * 29 + 1 = 1843. With 50 levels the JSON is
    // 2 + 100 + 1 = 103 deep, which the parser accepts, so the limit of 48 nested objects is what
    // refuses it.
    return Repeat(R"({ "name": "N", "children": [ )", levels) + R"({ "name": "Deep" })" + Repeat(" ] }", levels);
}
// `fields` is raw JSON, one or more "name": value pairs, and must not be empty because a comma is
// written before it. Component("Body", R"("mass": 0)") gives the object "A" one component with
// type "Body" and mass 0, which is why the expected messages start with "/A Body.mass".
std::string Component(const std::string& type, const std::string& fields) {
    return Scene(R"({ "name": "A", "components": [ { "type": ")" + type + "\", " + fields + " } ] }");
}

// The full text is compared, so rewording a message means changing it here too. Two settings cases
// spell out the whole list of known settings, and both need the new name when a setting is added.
TEST(ContentRobustness, MalformedFilesAreRefusedWithTheirMessage) {
    // 300 bytes is above the 200 that the messages for asset, template and scene names allow, so
    // the refusal has to come from the check of the name and not from a failed attempt to open a
    // file.
    const std::string longName(300, 'x');
    // The path in a message depends on whether the name can be part of one. A second child "B" is
    // reported under its own path, /A/B, while an empty name or one holding a slash is reported
    // under the parent: /A for a child, / for a root object.
    struct Case {
        const char* name;
        Files files;
        // Not always the scene that was asked for: a bad number in data/T.json is reported under
        // that asset, though scenes/S.json is what refers to it.
        std::string file; ///< the file the message names
        // Where parsing fails, this starts with a line and column counted from 1. Otherwise it
        // starts with the place in the content, such as an object path and field or a settings
        // key.
        std::string message; ///< what follows "<file>: "
    };
    // Numbers are limited in two stages. 1e400 exceeds a double, so parsing stops at the first
    // character of the number: in the position case 43 characters come before it, hence column 44.
    // 1e39 fits a double but not a float, so it parses and the check of the field refuses it,
    // printed as 1e+39. 18446744073709551615 is the largest unsigned 64-bit value, beyond a signed
    // one. Places in lists count from 0, as in "at 0 and 2", and an ignored pair stays the same
    // pair with its two layers swapped.
    const Case cases[] = {
        // Numbers beyond a double, in every kind of content file.
        {"number beyond a double in a scene",
         {{"scenes/S.json", R"({ "objects": [ { "name": "A", "position": [1e400, 0, 0] } ] })"}},
         "scenes/S.json",
         "line 1, column 44: bad JSON: number overflow parsing '1e400' (numbers lie within about ±1.8e308)"},
        {"number beyond a double in a template",
         {{"scenes/S.json", Scene(R"({ "template": "Box" })")}, {"templates/Box.json", R"({ "name": "Box", "scale": [1, 1, -1e999] })"}},
         "templates/Box.json",
         "line 1, column 34: bad JSON: number overflow parsing '-1e999' (numbers lie within about ±1.8e308)"},
        {"number beyond a double in a data asset",
         {{"scenes/S.json", Component("Counter", R"("tuning": "asset:T")")},
          {"data/T.json", "{ \"type\": \"Tuning\",\n  \"speed\": 2e308 }"}},
         "data/T.json",
         "line 2, column 12: bad JSON: number overflow parsing '2e308' (numbers lie within about ±1.8e308)"},
        {"number beyond a double in the layers",
         {{"layers.json", R"({ "layers": ["Default"], "ignore": [[1e400]] })"}},
         "layers.json",
         "line 1, column 38: bad JSON: number overflow parsing '1e400' (numbers lie within about ±1.8e308)"},
        {"number beyond a double in the settings",
         {{"settings.json", R"({ "ads": { "gameId": 1e400 } })"}},
         "settings.json",
         "line 1, column 22: bad JSON: number overflow parsing '1e400' (numbers lie within about ±1.8e308)"},
        {"number beyond a double in the scene list",
         {{"scenes.json", R"({ "scenes": [1e400] })"}},
         "scenes.json",
         "line 1, column 14: bad JSON: number overflow parsing '1e400' (numbers lie within about ±1.8e308)"},
        // Nesting without bound.
        {"arrays nested a hundred thousand deep",
         {{"scenes/S.json", R"({ "objects": )" + Repeat("[", 100000) + Repeat("]", 100000) + " }"}},
         "scenes/S.json",
         "line 1, column 141: bad JSON: arrays and objects nested deeper than 128"},
        {"children nested a hundred thousand deep",
         {{"scenes/S.json", Scene(NestedChildren(100000))}},
         "scenes/S.json",
         "line 1, column 1843: bad JSON: arrays and objects nested deeper than 128"},
        {"children nested deeper than the reader goes",
         {{"scenes/S.json", Scene(NestedChildren(50))}},
         "scenes/S.json",
         "/N" + Repeat("/N", 47) + " children: objects nested deeper than 48 levels"},
        // Names longer than a file name can be.
        {"material name too long for a file",
         {{"scenes/S.json", Component("MeshRenderer", R"("material": "material:)" + longName + "\"")}},
         "scenes/S.json",
         "/A MeshRenderer.material: \"" + longName + "\" is not a material name (no folders, no \"..\")"},
        {"asset name too long for a file",
         {{"scenes/S.json", Component("Counter", R"("tuning": "asset:)" + longName + "\"")}},
         "scenes/S.json",
         "/A Counter.tuning: \"" + longName + "\" is not an asset name (no folders, no \"..\", at most 200 bytes)"},
        {"template name too long for a file",
         {{"scenes/S.json", Scene(R"({ "name": "A", "template": ")" + longName + "\" }")}},
         "scenes/S.json",
         "/A: \"" + longName + "\" is not a template name (no folders, no \"..\", at most 200 bytes)"},
        {"scene name too long for a file",
         {{"scenes.json", R"({ "scenes": ["Before", "S", ")" + longName + "\"] }"}},
         "scenes.json",
         "scenes: \"" + longName + "\" is not a scene name (not empty, no folders, no \"..\", at most 200 bytes)"},
        // Values beyond what the field holds.
        {"float beyond a float",
         {{"scenes/S.json", Component("Body", R"("drag": 1e39)")}},
         "scenes/S.json",
         "/A Body.drag: expected a number within ±3.4e38, got 1e+39"},
        {"position beyond a float",
         {{"scenes/S.json", Scene(R"({ "name": "A", "position": [0, -1e39, 0] })")}},
         "scenes/S.json",
         "/A position: expected 3 numbers within ±3.4e38, got -1e+39"},
        {"integer beyond 64 bits",
         {{"scenes/S.json", Component("Counter", R"("total": 18446744073709551615)")}},
         "scenes/S.json",
         "/A Counter.total: expected an integer, got 18446744073709551615"},
        {"curve key beyond a float",
         {{"scenes/S.json", Component("LightTimeController", R"("controllerData": "asset:L")")},
          {"data/L.json", R"({ "type": "LightTimeControllerData", "lightIntensityCurve": [[0, 1], [1e39, 0]] })"}},
         "data/L.json",
         "LightTimeControllerData.lightIntensityCurve: expected a key time within ±3.4e38, got 1e+39"},
        // Values that make no physical sense.
        {"negative mass",
         {{"scenes/S.json", Component("Body", R"("mass": -1)")}},
         "scenes/S.json",
         "/A Body.mass: expected a number above 0, got -1"},
        {"zero mass",
         {{"scenes/S.json", Component("Body", R"("mass": 0)")}},
         "scenes/S.json",
         "/A Body.mass: expected a number above 0, got 0"},
        {"negative drag",
         {{"scenes/S.json", Component("Body", R"("angularDrag": -0.5)")}},
         "scenes/S.json",
         "/A Body.angularDrag: expected a number of 0 or more, got -0.5"},
        {"negative box size",
         {{"scenes/S.json", Component("BoxCollider", R"("size": [1, -2, 1])")}},
         "scenes/S.json",
         "/A BoxCollider.size: expected 3 numbers, each 0 or more, got [1, -2, 1]"},
        {"negative radius",
         {{"scenes/S.json", Component("SphereCollider", R"("radius": -0.5)")}},
         "scenes/S.json",
         "/A SphereCollider.radius: expected a number of 0 or more, got -0.5"},
        {"negative capsule height",
         {{"scenes/S.json", Component("CapsuleCollider", R"("height": -1)")}},
         "scenes/S.json",
         "/A CapsuleCollider.height: expected a number of 0 or more, got -1"},
        {"bounciness above one",
         {{"scenes/S.json", Component("SphereCollider", R"("bounciness": 2)")}},
         "scenes/S.json",
         "/A SphereCollider.bounciness: expected a number from 0 to 1, got 2"},
        {"zero scale",
         {{"scenes/S.json", Scene(R"({ "name": "A", "scale": [1, 0, 1] })")}},
         "scenes/S.json",
         "/A scale: expected 3 numbers, each above 0, got [1, 0, 1]"},
        {"negative scale of a template instance",
         {{"scenes/S.json", Scene(R"({ "template": "Box", "scale": [-1, 1, 1] })")}},
         "scenes/S.json",
         "/Box scale: expected 3 numbers, each above 0, got [-1, 1, 1]"},
        {"platform duration of zero",
         {{"scenes/S.json", Component("MovingPlatform", R"("duration": 0)")}},
         "scenes/S.json",
         "/A MovingPlatform.duration: expected a number above 0, got 0"},
        {"negative break delay",
         {{"scenes/S.json", Component("BrokenPlatform", R"("delay": -1)")}},
         "scenes/S.json",
         "/A BrokenPlatform.delay: expected a number of 0 or more, got -1"},
        {"negative jump delay",
         {{"scenes/S.json", Component("JumpingPlatform", R"("forceEnabledDelay": -2)")}},
         "scenes/S.json",
         "/A JumpingPlatform.forceEnabledDelay: expected a number of 0 or more, got -2"},
        // Names a path cannot lead to.
        {"two children of one name",
         {{"scenes/S.json", Scene(R"({ "name": "A", "children": [ { "name": "B" }, { "name": "C" }, { "name": "B" } ] })")}},
         "scenes/S.json",
         "/A/B name: another child of /A is already named \"B\" (a path must lead to one object)"},
        {"two root objects of one name",
         {{"scenes/S.json", Scene(R"({ "name": "A" }, { "template": "Box", "name": "A" })")}},
         "scenes/S.json",
         "/A name: another object at the scene root is already named \"A\" (a path must lead to one object)"},
        {"a name holding a slash",
         {{"scenes/S.json", Scene(R"({ "name": "A", "children": [ { "name": "B/C" } ] })")}},
         "scenes/S.json",
         "/A name: expected an object name, not empty and without \"/\", got \"B/C\""},
        {"an empty name",
         {{"scenes/S.json", Scene(R"({ "name": "" })")}},
         "scenes/S.json",
         "/ name: expected an object name, not empty and without \"/\", got \"\""},
        {"an empty name of a template instance",
         {{"scenes/S.json", Scene(R"({ "template": "Box", "name": "" })")}},
         "scenes/S.json",
         "/ name: expected an object name, not empty and without \"/\", got \"\""},
        // Lists that must not repeat.
        {"a scene listed twice",
         {{"scenes.json", R"({ "scenes": ["Before", "S", "Before"] })"}},
         "scenes.json",
         "scenes: \"Before\" is listed twice (at 0 and 2)"},
        {"a layer listed twice",
         {{"layers.json", R"({ "layers": ["Default", "Ground", "Default"] })"}},
         "layers.json",
         "layers: \"Default\" is listed twice (at 0 and 2)"},
        {"a layer without a name",
         {{"layers.json", R"({ "layers": ["Default", ""] })"}},
         "layers.json",
         "layers: layer 1 has an empty name"},
        {"a pair of layers ignored twice",
         {{"layers.json", R"({ "layers": ["Default", "Ground"], "ignore": [["Default", "Ground"], ["Ground", "Default"]] })"}},
         "layers.json",
         "ignore: expected each pair of layers once, got [\"Ground\", \"Default\"]"},
        // Settings read like every other content file.
        {"an unknown setting",
         {{"settings.json", R"({ "leaderboard": { "baseAdress": "http://x" } })"}},
         "settings.json",
         "leaderboard.baseAdress: unknown setting \"leaderboard.baseAdress\" (the settings: leaderboard.baseAddress, "
         "leaderboard.publicKey, leaderboard.levels.*, ads.gameId, ads.testMode, ads.local.fail, controls.type, controls.touchControls, "
         "tweens.clock, display.frameRateLimit)"},
        {"a setting of the wrong type",
         {{"settings.json", R"({ "ads": { "gameId": 42 } })"}},
         "settings.json",
         "ads.gameId: expected a text, got 42"},
        {"a malformed public key",
         {{"settings.json", R"({ "leaderboard": { "publicKey": "0123456789abcdefXX" } })"}},
         "settings.json",
         "leaderboard.publicKey: expected 64 hexadecimal digits, got \"0123456789abcdefXX\""},
        {"a service address without a scheme",
         {{"settings.json", R"({ "leaderboard": { "baseAddress": "board.example:9000" } })"}},
         "settings.json",
         "leaderboard.baseAddress: expected an address starting with http:// or https://, or \"\" for no leaderboard service, got "
         "\"board.example:9000\""},
        {"an unknown tween clock",
         {{"settings.json", R"({ "tweens": { "clock": "fast" } })"}},
         "settings.json",
         "tweens.clock: expected \"game\" or \"real\", got \"fast\""},
        {"an unknown frame-rate limit",
         {{"settings.json", R"({ "display": { "frameRateLimit": 144 } })"}},
         "settings.json",
         "display.frameRateLimit: expected \"screen\" or \"none\", got 144"},
        {"a settings group that is a value",
         {{"settings.json", R"({ "ads": true })"}},
         "settings.json",
         "ads: unknown setting \"ads\" (the settings: leaderboard.baseAddress, leaderboard.publicKey, leaderboard.levels.*, ads.gameId, "
         "ads.testMode, ads.local.fail, controls.type, controls.touchControls, tweens.clock, display.frameRateLimit)"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since all cases share the one check below.
        SCOPED_TRACE(c.name);
        Content content(c.files);
        // Content that loads gives an empty optional, which equals no string, so a wrongly
        // accepted case fails here just as a wrong message does. EXPECT lets the remaining cases
        // run.
        EXPECT_EQ(StartAndLoad(content.dir.Path().string(), "S"), content.Path(c.file) + ": " + c.message);
    }
}

/// Inputs that once crashed the game, kept as files: tests/fixtures/content_crashes/<place>/<file>,
/// where <place> is the content file it stands for with "_" for "/" ("scenes_Level0.json"), or
/// "input" for an input file. The shipped content with that file replaced must be refused, not crash.
TEST(ContentRobustness, InputsThatOnceCrashedAreRefused) {
    const fs::path root = fs::path(RK_SOURCE_DIR) / "tests/fixtures/content_crashes";
    int seen = 0;
    for (const auto& place : fs::directory_iterator(root)) {
        // Every entry directly under the root must be a folder: iterating over a plain file throws
        // and fails the test.
        for (const auto& file : fs::directory_iterator(place.path())) {
            SCOPED_TRACE(file.path().string());
            ++seen;
            std::ifstream in(file.path(), std::ios::binary);
            std::ostringstream text;
            // An empty file inserts nothing, and text.str() is then the empty string, which is
            // passed on as the input like any other.
            text << in.rdbuf();
            if (place.path().filename() == "input") {
                InputScript script;
                // "crash.json" is no file on disk, only the label that the message has to start
                // with.
                const auto error = InputScript::Parse(text.str(), "crash.json", script);
                // Ends the whole test on failure, because the next line reads through the
                // optional. Files not yet visited are then not tried.
                ASSERT_TRUE(error);
                // Searching backwards from position 0 can match only at the start, so a result of
                // 0 means the message begins with the label.
                EXPECT_EQ(error->rfind("crash.json", 0), 0u) << *error;
                continue;
            }
            TempDir dir;
            // The contents of the shipped folder land directly in dir, not in a subfolder, so the
            // target path built below replaces the file of the same relative path.
            fs::copy(ShippedContentDir(), dir.Path(), fs::copy_options::recursive);
            std::string target = place.path().filename().string();
            // Every underscore turns into a slash, so a content file with an underscore in its own
            // name cannot be the target of a fixture.
            for (char& ch : target)
                if (ch == '_') ch = '/';
            // No folder is created here: the target's folder has to exist in the shipped content,
            // or nothing is written and the unchanged copy gets loaded.
            std::ofstream(dir.Path() / target, std::ios::binary | std::ios::trunc) << text.str();
            // The first level, whose course every crash file replaces or reaches.
            const auto error = StartAndLoad(dir.Path().string(), "Level0");
            ASSERT_TRUE(error) << "the file loads";
            // The message must name something inside this folder; which file it is and how the
            // text goes on are left open.
            EXPECT_EQ(error->rfind(dir.Path().generic_string() + "/", 0), 0u) << *error;
        }
    }
    // Without this, an empty fixtures folder would run no check at all and still pass.
    EXPECT_GT(seen, 0) << "no crash inputs under " << root;
}

} // namespace
} // namespace rk::test
