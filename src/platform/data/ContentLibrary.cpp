/*
 * Loads JSON content on demand from one folder and caches the results by name, while settings and
 * layers are read once at construction. Asset and Template share a path: cache lookup, name check,
 * file check, ReadJson, then building the object with a ReadContext that locates errors. They
 * treat cycles differently, since assets enter the cache before their fields are read and
 * templates only once complete. Failures travel as ContentError, which TryLoadAsset turns into a
 * returned message.
 */
#include "platform/data/ContentLibrary.h"

#include "platform/data/FieldCodecs.h"
#include "platform/data/JsonText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rk {

namespace fs = std::filesystem;

// Settings come first because a layer name may be written as "setting:<key>", which the text codec
// resolves while LoadLayers runs. The registry is held by reference and must outlive the library.
ContentLibrary::ContentLibrary(std::string assetsDir, const TypeRegistry& types) : assetsDir_(std::move(assetsDir)), types_(types) {
    LoadSettings();
    LoadLayers();
}

ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::DisplayPath(const std::string& relativePath) const {
    if (relativePath.empty()) return assetsDir_;
    return (fs::path(assetsDir_) / relativePath).generic_string();
}

// A name must stay a single path component, so both kinds of slash are refused on every platform,
// as is a zero byte. At the 200 byte limit, adding ".json" makes 205, still under the 255 a file
// system takes.
bool ContentLibrary::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxNameBytes) return false;
    for (char ch : name)
        if (ch == '/' || ch == '\\' || ch == '\0') return false;
    return true;
}

// Throws MissingContentError for an absent file and plain ContentError for one that cannot be
// examined or parsed, so a caller can tell the cases apart by type.
Json ContentLibrary::ReadJson(const std::string& relativePath) const {
    const std::string shown = DisplayPath(relativePath);
    std::error_code error;
    const fs::path path = fs::path(assetsDir_) / relativePath;
    // The error_code overload reports a failed lookup through `error` instead of throwing a
    // filesystem exception, which callers catching ContentError would miss.
    if (!fs::exists(path, error)) {
        if (error && error != std::errc::no_such_file_or_directory) throw ContentError(shown + ": cannot be read: " + error.message());
        throw MissingContentError(shown + " does not exist");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw MissingContentError(shown + " does not exist");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    Json doc;
    if (auto bad = ParseJsonText(text, doc))
        throw ContentError(shown + ": line " + std::to_string(bad->line) + ", column " + std::to_string(bad->column) + ": " + bad->message);
    return doc;
}

bool ContentLibrary::FileExists(const std::string& relativePath) const {
    std::error_code error;
    return fs::exists(fs::path(assetsDir_) / relativePath, error);
}

// Loading is recursive: reading a field such as "asset:Other" comes back here through
// ResolveAsset. The returned reference stays valid as more assets load, because the map owns each
// one through a unique_ptr.
DataAsset& ContentLibrary::Asset(std::string_view name) {
    if (auto it = assets_.find(name); it != assets_.end()) return *it->second;
    if (!IsPlainName(name))
        throw MissingContentError("\"" + std::string(name) + "\" is not an asset name (no folders, no \"..\", at most " +
                                  std::to_string(kMaxNameBytes) + " bytes)");
    const std::string file = "data/" + std::string(name) + ".json";
    if (!FileExists(file)) throw MissingContentError("no asset \"" + std::string(name) + "\" (" + DisplayPath(file) + " does not exist)");
    const Json doc = ReadJson(file);
    ReadContext context(*this, file);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        context.Fail("an object with a \"type\" naming the asset's class", doc.is_object() ? Json(doc.value("type", Json())) : doc);
    const std::string typeName = doc["type"].get<std::string>();
    const TypeInfo* type = types_.Find(typeName);
    // The type must be registered as an asset and have a factory, since makeAsset is called just
    // below.
    if (!type || type->kind != TypeInfo::Kind::Asset || !type->makeAsset) context.FailWith("unknown asset type \"" + typeName + "\"");
    // Registered before its fields are read, so assets may refer to each other in a cycle;
    // removed again when the file does not fit, so a failed file leaves nothing behind.
    auto [it, inserted] = assets_.emplace(std::string(name), type->makeAsset());
    // Nested loads may insert into assets_ meanwhile; std::map keeps `it` valid through that, so
    // the handler below can still erase by it.
    DataAsset& asset = *it->second;
    asset.SetName(std::string(name));
    try {
        context.SetComponent(typeName);
        // "type" was consumed above and names no field, so it is skipped; otherwise ReadFields
        // would refuse it as an unknown key.
        detail::ReadFields(*type, &asset, doc, context, {"type"});
        // Runs the references that the field codecs queued, with a lookup that returns nullptr for
        // whatever it is asked. This comes before OnLoaded, which expects all fields to be read.
        context.RunDeferred([](std::string_view) { return nullptr; });
        asset.OnLoaded();
    } catch (...) {
        assets_.erase(it);
        throw;
    }
    return asset;
}

// Returns nullopt on success and the message on failure, with *out set to null. Exceptions other
// than ContentError pass through.
std::optional<std::string> ContentLibrary::TryLoadAsset(std::string_view name, DataAsset** out) {
    try {
        *out = &Asset(name);
        return std::nullopt;
    } catch (const ContentError& e) {
        *out = nullptr;
        return std::string(e.what());
    }
}

const TemplateAsset& ContentLibrary::Template(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    if (!IsPlainName(name))
        throw MissingContentError("\"" + std::string(name) + "\" is not a template name (no folders, no \"..\", at most " +
                                  std::to_string(kMaxNameBytes) + " bytes)");
    const std::string file = "templates/" + std::string(name) + ".json";
    if (!FileExists(file))
        throw MissingContentError("no template \"" + std::string(name) + "\" (" + DisplayPath(file) + " does not exist)");
    // An unfinished template is not in templates_, so a cycle would recurse without end. If A
    // contains B and B contains A, building_ holds both when A is requested again, and that
    // request throws.
    if (building_.count(name)) throw ContentError(DisplayPath(file) + ": the template contains itself");
    const Json doc = ReadJson(file);
    // Reading the file into its prototype finds every content error now, so copies cannot fail.
    building_.insert(std::string(name));
    std::unique_ptr<TemplateAsset> loaded;
    try {
        loaded = std::make_unique<TemplateAsset>(*this, std::string(name), file, doc);
    } catch (...) {
        // Without this, a retry after a failed load would report a template containing itself
        // instead of the real error.
        building_.erase(building_.find(name));
        throw;
    }
    building_.erase(building_.find(name));
    return *templates_.emplace(std::string(name), std::move(loaded)).first->second;
}

namespace {

/// A deployment setting the game reads: its key and the values it takes.
struct KnownSetting {
    std::string_view key;
    std::string_view expected; ///< for messages
    bool (*fits)(const Json& value);
};

bool IsText(const Json& v) { return v.is_string(); }

// Checks only how the text begins, in lower case; the rest of the address is not parsed.
bool IsServiceAddress(const Json& v) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    return s.empty() || s.starts_with("http://") || s.starts_with("https://");
}

bool IsPublicKey(const Json& v) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    // The cast matters: isxdigit is undefined for negative char values, which bytes above 127 can
    // be.
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; });
}

// Takes the JSON boolean or its text, since Flatten stores both as the same "true" or "false".
bool IsSwitch(const Json& v) { return v.is_boolean() || v == "true" || v == "false"; }

bool IsClock(const Json& v) { return v == "game" || v == "real"; }
bool IsFrameRateLimit(const Json& v) { return v == "screen" || v == "none"; }

bool IsControlsType(const Json& v) { return v == "PC" || v == "Mobile"; }

/// A comma-separated list of what the local advertisement service fails on purpose.
bool IsAdsFailureList(const Json& v) {
    if (!v.is_string()) return false;
    std::string_view rest = v.get_ref<const std::string&>();
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        // Parts are compared after trimming spaces, so "load, show" passes. An empty part between
        // commas is refused, but a comma ending the text passes, because nothing is left to loop
        // over.
        if (part != "initialize" && part != "load" && part != "show") return false;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return true;
}

/// Every setting the game and its services read; settings.json may hold these and no other.
constexpr KnownSetting kKnownSettings[] = {
    {"leaderboard.baseAddress", "an address starting with http:// or https://, or \"\" for no leaderboard service", IsServiceAddress},
    {"leaderboard.publicKey", "64 hexadecimal digits", IsPublicKey},
    // Each level's own board: leaderboard.levels.<level name>.
    {"leaderboard.levels.*", "64 hexadecimal digits", IsPublicKey},
    {"ads.gameId", "a text", IsText},
    {"ads.testMode", "true or false", IsSwitch},
    {"ads.local.fail", "any of initialize, load, show, separated by commas", IsAdsFailureList},
    {"controls.type", "\"PC\" or \"Mobile\"", IsControlsType},
    {"controls.touchControls", "true or false", IsSwitch},
    {"tweens.clock", "\"game\" or \"real\"", IsClock},
    {"display.frameRateLimit", "\"screen\" or \"none\"", IsFrameRateLimit},
};

/// The setting `key` is, or nullptr; a key ending in ".*" stands for every key one level below it.
const KnownSetting* FindSetting(std::string_view key) {
    for (const KnownSetting& s : kKnownSettings) {
        if (s.key == key) return &s;
        if (s.key.ends_with(".*")) {
            // Drops the star but keeps the dot: "leaderboard.levels.Level1" matches, while
            // "leaderboard.levels." and "leaderboard.levels.a.b" do not.
            const std::string_view prefix = s.key.substr(0, s.key.size() - 1);
            if (key.size() > prefix.size() && key.starts_with(prefix) && key.substr(prefix.size()).find('.') == std::string_view::npos)
                return &s;
        }
    }
    return nullptr;
}

// Descends through objects, joining keys with dots, until the path is a known setting or the value
// is no object. {"ads": {"gameId": "x"}} and {"ads.gameId": "x"} therefore give the same entry,
// and if both appear the later one wins.
void Flatten(const Json& value, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out, ReadContext& context) {
    if (value.is_object() && !FindSetting(prefix)) {
        for (const auto& [key, child] : value.items()) Flatten(child, prefix.empty() ? key : prefix + "." + key, out, context);
        return;
    }
    context.SetField(prefix);
    const KnownSetting* known = FindSetting(prefix);
    if (!known) {
        std::string keys;
        for (const KnownSetting& s : kKnownSettings) keys += (keys.empty() ? "" : ", ") + std::string(s.key);
        context.FailWith("unknown setting \"" + prefix + "\" (the settings: " + keys + ")");
    }
    if (!known->fits(value)) context.Fail(known->expected, value);
    // Strings are stored without their JSON quotes; other values as their JSON text, so true
    // becomes "true".
    out[prefix] = value.is_string() ? value.get<std::string>() : value.dump();
}
} // namespace

std::string ContentLibrary::SettingVariable(std::string_view key) {
    std::string variable = "ROLLKEY_";
    char previous = '.';
    for (char ch : key) {
        if (ch == '.' || ch == '-') {
            variable += '_';
        } else {
            // Only a capital right after a lower-case letter starts a new word: "ads.gameId" gives
            // ROLLKEY_ADS_GAME_ID, but a capital after a digit or another capital adds no
            // underscore.
            if (std::isupper(static_cast<unsigned char>(ch)) && std::islower(static_cast<unsigned char>(previous))) variable += '_';
            variable += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        previous = ch;
    }
    return variable;
}

// A missing file is no error and leaves settings_ empty, so Setting then answers from the
// environment alone.
void ContentLibrary::LoadSettings() {
    if (FileExists("settings.json")) {
        const Json doc = ReadJson("settings.json");
        if (!doc.is_object()) throw ContentError(DisplayPath("settings.json") + ": expected an object of settings");
        ReadContext context(*this, "settings.json");
        Flatten(doc, "", settings_, context);
    }
}

// The environment is consulted on each call and wins even when the variable is empty. Its text is
// returned without the checks Flatten applies, so readers such as FieldCodec<bool> check the value
// themselves.
std::optional<std::string> ContentLibrary::Setting(std::string_view key) const {
    if (const char* value = std::getenv(SettingVariable(key).c_str())) return std::string(value);
    if (auto it = settings_.find(key); it != settings_.end()) return it->second;
    return std::nullopt;
}

void ContentLibrary::LoadLayers() {
    if (!FileExists("layers.json")) return;
    const Json doc = ReadJson("layers.json");
    ReadContext context(*this, "layers.json");
    if (!doc.is_object()) context.Fail("an object with \"layers\" and \"ignore\"", doc);
    // Unknown keys are refused first, so a misspelled "ignore" is reported rather than silently
    // dropping its pairs.
    for (const auto& [key, value] : doc.items())
        if (key != "layers" && key != "ignore") context.FailWith("unknown key \"" + key + "\" (use layers and ignore)");
    context.SetField("layers");
    std::vector<std::string> names;
    // A file with only "ignore" still gets the single layer "Default".
    FieldCodec<std::vector<std::string>>::Read(doc.value("layers", Json::array({"Default"})), names, context);
    if (names.empty() || names.size() > 32) context.FailWith("between 1 and 32 layers are needed");
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) context.FailWith("layer " + std::to_string(i) + " has an empty name");
        for (size_t j = 0; j < i; ++j)
            if (names[j] == names[i])
                context.FailWith("\"" + names[i] + "\" is listed twice (at " + std::to_string(j) + " and " + std::to_string(i) + ")");
    }
    // Stored before the pairs are read, because ResolveLayer needs the names to turn each into its
    // number.
    layers_.names = names;
    context.SetField("ignore");
    const Json ignore = doc.value("ignore", Json::array());
    if (!ignore.is_array()) context.Fail("a list of layer pairs", ignore);
    for (const Json& pair : ignore) {
        if (!pair.is_array() || pair.size() != 2) context.Fail("a pair of layer names", pair);
        const int a = ResolveLayer(context, pair[0]), b = ResolveLayer(context, pair[1]);
        // Pairs have no direction: after ["A", "B"], both ["A", "B"] and ["B", "A"] are refused as
        // repeats.
        for (const auto& [x, y] : layers_.ignoredPairs)
            if ((x == a && y == b) || (x == b && y == a)) context.Fail("each pair of layers once", pair);
        layers_.ignoredPairs.emplace_back(a, b);
    }
}

} // namespace rk
