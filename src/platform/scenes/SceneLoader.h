#pragma once

#include "platform/scenes/HeapTrim.h"
#include "platform/scenes/SceneBuild.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rk {

class ContentLibrary;
class Scene;

/// What the loader needs of the engine: the switch to a fresh scene with the engine's services
/// and systems, holding `roots`.
class SceneHost {
public:
    virtual ~SceneHost() = default;
    virtual void SwitchScene(std::string name, int buildIndex, std::vector<std::unique_ptr<SceneObject>> roots) = 0;
    /// The objects of an asynchronous load are built; its switch follows at the end of the next
    /// frame.
    virtual void SceneBuilt(const std::vector<std::unique_ptr<SceneObject>>& roots) { (void)roots; }
    virtual Scene& ActiveScene() = 0;
    /// Frames begun so far (the frame whose end switches a scene).
    virtual std::uint64_t FramesBegun() const = 0;
};

/// An asynchronous load in progress: its progress (0..1, as the loader reports it, readable
/// every frame) and whether it is done. A failed load is done with an error and switches nothing.
class AsyncSceneLoad {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    const std::optional<std::string>& Error() const { return error_; }

private:
    friend class SceneLoader;
    float progress_ = 0;
    bool done_ = false;
    std::optional<std::string> error_;
};

/// The ordered scene list (assets/scenes.json) and the switching between scenes. Every load
/// replaces the whole scene; data assets stay loaded for the program's run.
class SceneLoader {
public:
    /// Reads assets/scenes.json ({"scenes": ["Startup", "Level0", ...]}); throws ContentError.
    SceneLoader(SceneHost& host, ContentLibrary& library);

    int SceneCount() const { return static_cast<int>(names_.size()); }
    /// The scene name at a scene index ("" when out of range).
    std::string NameAt(int index) const;
    /// The scene index of a name, or -1.
    int IndexOf(std::string_view name) const;

    /// Loads a scene directly: it is built and switched to at the end of this frame, so the
    /// next frame runs it. An unknown scene or a content error is logged and changes nothing.
    void LoadScene(int index);
    void LoadScene(std::string_view name);
    /// Loads a scene over several frames, a few objects a frame; the switch happens at the end
    /// of the frame after the last object was built.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int index);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);

    /// Loads and switches now (start-up, headless runs, tests); the error message on failure.
    std::optional<std::string> LoadNow(std::string_view nameOrIndex);

    /// A scene whose objects are built, waiting for SwitchTo.
    struct BuiltScene {
        int index = -1;
        std::unique_ptr<SceneBuild> build;
    };
    /// The first half of LoadNow: builds the scene's objects, reading only the content library,
    /// so it may run on another thread while nothing else reads the library (start-up builds
    /// the first scene while the window opens); the error message when the name is unknown.
    std::optional<std::string> Build(std::string_view nameOrIndex, BuiltScene& out);
    /// The second half: switches to a scene Build made; the error message when it did not build.
    std::optional<std::string> SwitchTo(BuiltScene& built);

    /// Engine side, at the end of every frame: advances asynchronous loads and switches.
    void EndOfFrame();
    /// Objects an asynchronous load builds per frame (a top-level object and everything under
    /// it are built in one frame, whatever their number).
    void SetObjectsPerFrame(int objects) { objectsPerFrame_ = objects > 0 ? objects : 1; }
    /// An asynchronous load's progress once every object is built, until its switch.
    static constexpr float kBuiltProgress = 0.95f;

private:
    struct Request {
        int index;
        std::unique_ptr<SceneBuild> build;
        std::shared_ptr<AsyncSceneLoad> async; ///< null for a direct load
    };

    std::optional<std::string> Resolve(std::string_view name, int& index) const;
    void Queue(int index, std::shared_ptr<AsyncSceneLoad> async);
    std::optional<std::string> Switch(Request& request);

    SceneHost& host_;
    ContentLibrary& library_;
    std::vector<std::string> names_;
    std::vector<Request> requests_;
    int objectsPerFrame_ = 24;
    HeapTrim trim_;
};

} // namespace rk
