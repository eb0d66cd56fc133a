#include "platform/scenes/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodecs.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace rk {

SceneLoader::SceneLoader(SceneHost& host, ContentLibrary& library) : host_(host), library_(library) {
    const Json doc = library.ReadJson("scenes.json");
    ReadContext context(library, "scenes.json");
    if (!doc.is_object() || !doc.contains("scenes")) context.Fail("an object with \"scenes\": [names]", doc);
    for (const auto& [key, value] : doc.items())
        if (key != "scenes") context.FailWith("unknown key \"" + key + "\" (the scene list holds \"scenes\")");
    context.SetField("scenes");
    FieldCodec<std::vector<std::string>>::Read(doc["scenes"], names_, context);
    for (size_t i = 0; i < names_.size(); ++i) {
        const std::string& name = names_[i];
        if (!ContentLibrary::IsPlainName(name))
            context.FailWith("\"" + name + "\" is not a scene name (not empty, no folders, no \"..\", at most " +
                             std::to_string(ContentLibrary::kMaxNameBytes) + " bytes)");
        // A scene is found by name as well as by index: two entries of one name would make the
        // second unreachable by name.
        for (size_t j = 0; j < i; ++j)
            if (names_[j] == name)
                context.FailWith("\"" + name + "\" is listed twice (at " + std::to_string(j) + " and " + std::to_string(i) + ")");
    }
}

std::string SceneLoader::NameAt(int index) const {
    return index >= 0 && index < SceneCount() ? names_[static_cast<size_t>(index)] : std::string();
}

int SceneLoader::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

std::optional<std::string> SceneLoader::Resolve(std::string_view name, int& index) const {
    index = IndexOf(name);
    if (index >= 0) return std::nullopt;
    int number = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec == std::errc() && end == name.data() + name.size()) {
        if (number >= 0 && number < SceneCount()) {
            index = number;
            return std::nullopt;
        }
        return "no scene at index " + std::string(name) + " (the scene list has " + std::to_string(SceneCount()) + ")";
    }
    return "no scene named \"" + std::string(name) + "\" in the scene list";
}

void SceneLoader::Queue(int index, std::shared_ptr<AsyncSceneLoad> async) {
    if (index < 0 || index >= SceneCount()) {
        const std::string message =
            "no scene at index " + std::to_string(index) + " (the scene list has " + std::to_string(SceneCount()) + ")";
        Log::Error(message);
        if (async) {
            async->error_ = message;
            async->done_ = true;
        }
        return;
    }
    requests_.push_back({index, std::make_unique<SceneBuild>(library_, names_[static_cast<size_t>(index)]), std::move(async)});
}

void SceneLoader::LoadScene(int index) { Queue(index, nullptr); }

void SceneLoader::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("no scene named \"" + std::string(name) + "\" in the scene list");
        return;
    }
    Queue(index, nullptr);
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::LoadSceneAsync(int index) {
    auto async = std::make_shared<AsyncSceneLoad>();
    Queue(index, async);
    return async;
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::LoadSceneAsync(std::string_view name) {
    auto async = std::make_shared<AsyncSceneLoad>();
    const int index = IndexOf(name);
    if (index < 0) {
        async->error_ = "no scene named \"" + std::string(name) + "\" in the scene list";
        async->done_ = true;
        Log::Error(*async->error_);
        return async;
    }
    Queue(index, async);
    return async;
}

std::optional<std::string> SceneLoader::Switch(Request& request) {
    const auto start = std::chrono::steady_clock::now();
    SceneBuild& build = *request.build;
    build.Finish();
    if (build.Error()) return build.Error();
    host_.SwitchScene(build.SceneName(), request.index, build.TakeRoots());
    // What the old scene and the load's temporaries held goes back to the system, instead of
    // staying free inside the C library's heap for the rest of the run: on a helper thread,
    // once the new scene's first frames are past.
    trim_.Ask();
    // One line per scene, naming the first frame that runs it: a frame-time log (the windowed
    // session benchmark) tells from it which slow frames a load caused.
    char line[160];
    std::snprintf(line, sizeof line, "scene %s from frame %llu (switched in %.1f ms)", build.SceneName().c_str(),
                  static_cast<unsigned long long>(host_.FramesBegun() + 1),
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    Log::Info(line);
    return std::nullopt;
}

std::optional<std::string> SceneLoader::LoadNow(std::string_view nameOrIndex) {
    BuiltScene built;
    if (auto error = Build(nameOrIndex, built)) return error;
    return SwitchTo(built);
}

std::optional<std::string> SceneLoader::Build(std::string_view nameOrIndex, BuiltScene& out) {
    int index = -1;
    if (auto error = Resolve(nameOrIndex, index)) return error;
    out.index = index;
    out.build = std::make_unique<SceneBuild>(library_, names_[static_cast<size_t>(index)]);
    out.build->Finish();
    return std::nullopt;
}

std::optional<std::string> SceneLoader::SwitchTo(BuiltScene& built) {
    if (!built.build) return "no scene was built";
    Request request{built.index, std::move(built.build), nullptr};
    return Switch(request);
}

void SceneLoader::EndOfFrame() {
    // Requests made during a switch (by the new scene's creation calls) wait for the next frame.
    std::vector<Request> pending;
    pending.swap(requests_);
    for (Request& request : pending) {
        // An asynchronous load builds a few objects a frame; once built, it switches at the end
        // of the next frame, so no frame pays for building and switching both.
        if (request.async && !request.build->Done()) {
            const bool built = request.build->Step(objectsPerFrame_);
            if (!built || !request.build->Error()) {
                request.async->progress_ = std::min(request.build->Progress(), kBuiltProgress);
                if (built) host_.SceneBuilt(request.build->Roots());
                requests_.push_back(std::move(request));
                continue;
            }
        }
        std::optional<std::string> error = Switch(request);
        if (error) Log::Error(*error);
        if (request.async) {
            request.async->error_ = error;
            request.async->progress_ = error ? request.async->progress_ : 1.0f;
            request.async->done_ = true;
        }
    }
}

} // namespace rk
