#pragma once

#include <memory>
#include <optional>
#include <string>

namespace rk {

/// Keeps a second copy of the game off a data folder that one copy already uses: an advisory
/// lock (flock) on "prefs.sqlite.lock" in the folder, held for the life of this object. The
/// kernel drops the lock when the process ends, however it ends, so a crash never leaves the
/// folder locked.
class DataFolderLock {
public:
    /// Name of the lock file inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite.lock";

    /// Takes the lock of `folder` (created when needed). On failure gives nullptr and sets
    /// `message` to a sentence for the player: another copy holds the folder, or the lock file
    /// cannot be made.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string& message);
    /// Releases the lock.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace rk
