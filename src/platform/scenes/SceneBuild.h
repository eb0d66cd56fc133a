#pragma once

#include "platform/core/SceneObject.h"
#include "platform/data/ReadContext.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rk {

class ContentLibrary;

/// Builds the objects of one scene file (assets/scenes/<Name>.json) outside any scene, a few
/// objects per step, so a load can be spread over frames. References are resolved once every
/// object exists. A file that does not fit yields an error and no objects.
class SceneBuild {
public:
    /// Reads and parses the file now; a missing or malformed file fails at once.
    SceneBuild(ContentLibrary& library, std::string sceneName);
    ~SceneBuild();

    /// Builds top-level objects (each with everything under it) until `budget` objects are
    /// built, at least one, resolving references after the last; true once finished,
    /// successfully or not.
    bool Step(int budget);
    /// Builds everything now.
    bool Finish() { return Step(1 << 30); }
    bool Done() const { return done_; }
    /// 0 at the start, 1 once finished.
    float Progress() const;
    /// The message when the file does not fit.
    const std::optional<std::string>& Error() const { return error_; }
    const std::string& SceneName() const { return sceneName_; }
    /// The built top-level objects (empty after an error); ownership moves to the caller.
    std::vector<std::unique_ptr<SceneObject>> TakeRoots() { return std::move(roots_); }
    /// The top-level objects built so far.
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

private:
    void Fail(const std::string& message);

    ContentLibrary& library_;
    std::string sceneName_;
    std::string file_;
    std::unique_ptr<Json> document_; ///< the parsed file (held by pointer: this header stays free of the JSON library)
    ReadContext context_;
    size_t next_ = 0;
    size_t total_ = 0;
    bool done_ = false;
    std::optional<std::string> error_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace rk
