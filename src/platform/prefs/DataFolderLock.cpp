/*
 * Creates the folder, opens its lock file and takes an exclusive flock without waiting; the
 * returned object owns the descriptor that holds the lock.
 */
#include "platform/prefs/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace rk {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string& message) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string file = (fs::path(folder) / kFileName).string();
    // Without O_CLOEXEC, a program started by exec would inherit the descriptor and could hold the
    // lock past this object's life.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        message = "cannot create the lock file " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            message = "another copy of the game is already using the data folder " + folder +
                "; close it first, or start this one with another --data-dir";
        else message = "cannot lock " + file + ": " + std::strerror(error);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// Closing the descriptor drops the lock; the file stays.
DataFolderLock::~DataFolderLock() { ::close(fd_); }

} // namespace rk
