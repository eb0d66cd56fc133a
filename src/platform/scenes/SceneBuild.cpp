/*
 * Reads a scene file's JSON and checks its outer shape at construction, then turns its list of
 * objects into object trees across calls to Step. The position in the list is kept between calls,
 * and the call that builds the last tree also resolves the deferred references. A ContentError in
 * either stage ends the build through Fail.
 */
#include "platform/scenes/SceneBuild.h"

#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodecs.h"

namespace rk {

// The members initialise in the header's order: file_ is made from sceneName_, and context_ from
// file_.
SceneBuild::SceneBuild(ContentLibrary& library, std::string sceneName)
    : library_(library), sceneName_(std::move(sceneName)), file_("scenes/" + sceneName_ + ".json"), context_(library, file_) {
    try {
        if (!ContentLibrary::IsPlainName(sceneName_))
            throw ContentError("\"" + sceneName_ + "\" is not a scene name (no folders, no \"..\")");
        document_ = std::make_unique<Json>(library_.ReadJson(file_));
        if (!document_->is_object()) context_.Fail("an object with \"objects\"", *document_);
        for (const auto& [key, value] : document_->items())
            if (key != "objects") context_.FailWith("unknown key \"" + key + "\" (a scene file holds \"objects\")");
        if (!document_->contains("objects") || !(*document_)["objects"].is_array()) {
            context_.SetField("objects");
            context_.Fail("a list of objects", document_->value("objects", Json()));
        }
        total_ = (*document_)["objects"].size();
    } catch (const ContentError& e) {
        Fail(e.what());
    }
}

// Defaulted here because destroying document_ needs the complete Json type.
SceneBuild::~SceneBuild() = default;

// Setting done_ makes later Step calls return before they touch document_, which is still null if
// reading failed.
void SceneBuild::Fail(const std::string& message) {
    error_ = message;
    roots_.clear();
    done_ = true;
}

namespace {

/// `object` and everything under it.
int CountWithDescendants(const SceneObject& object) {
    int count = 1;
    for (size_t i = 0; i < object.ChildCount(); ++i) count += CountWithDescendants(object.Child(i));
    return count;
}

} // namespace

bool SceneBuild::Step(int budget) {
    if (done_) return true;
    try {
        const Json& objects = (*document_)["objects"];
        // The budget is checked only between top-level objects: with a budget of 4 and trees of 3
        // and 5 objects, one step builds all 8.
        for (int built = 0; built < budget && next_ < total_; ++next_) {
            roots_.push_back(ReadObject(objects[next_], context_, "", false));
            built += CountWithDescendants(*roots_.back());
            const std::string& name = roots_.back()->Name();
            for (size_t i = 0; i + 1 < roots_.size(); ++i) {
                if (roots_[i]->Name() != name) continue;
                context_.SetObjectPath("/" + name);
                context_.SetComponent("");
                context_.SetField("name");
                context_.FailWith("another object at the scene root is already named \"" + name + "\" (a path must lead to one object)");
            }
        }
        if (next_ < total_) return false;
        // For "/Room/Lamp/Bulb" the root "Room" is asked for "Lamp/Bulb"; a path without a further
        // slash gives the root itself.
        context_.RunDeferred([this](std::string_view path) -> SceneObject* {
            if (path.starts_with("/")) path.remove_prefix(1);
            const size_t slash = path.find('/');
            const std::string_view rootName = path.substr(0, slash);
            for (const auto& root : roots_) {
                if (root->Name() != rootName) continue;
                if (slash == std::string_view::npos) return root.get();
                if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
            }
            return nullptr;
        });
        done_ = true;
    } catch (const ContentError& e) {
        Fail(e.what());
    }
    return done_;
}

float SceneBuild::Progress() const {
    if (done_) return 1.0f;
    // An empty list would otherwise divide by zero below.
    if (total_ == 0) return 0.0f;
    // The reference pass after the last object is the final share of the work.
    return 0.95f * static_cast<float>(next_) / static_cast<float>(total_);
}

} // namespace rk
