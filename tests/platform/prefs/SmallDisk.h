#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace rk::test {

/// A small tmpfs mounted at a folder for the object's life, to be filled to the last byte.
/// Where the test may not mount (not root, no right to mount), Mounted() is false and
/// Reason() says why, for the test's skip message.
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path at, const char* size = "size=512k") : at_(std::move(at)) {
        std::filesystem::create_directories(at_);
        if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, size) == 0) mounted_ = true;
        else
            reason_ = std::string("cannot mount a small tmpfs to fill (") + std::strerror(errno) +
                "); this test needs to run as root with the right to mount";
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    const std::filesystem::path& Path() const { return at_; }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string reason_;
};

/// Fills the file system holding `folder` until it has no byte left; the filler is removed with
/// the object.
class Filler {
public:
    explicit Filler(const std::filesystem::path& folder) : file_(folder / "filler") {
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::vector<char> block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {}
        while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {}
        if (fd >= 0) ::close(fd);
    }
    ~Filler() { Free(); }
    Filler(const Filler&) = delete;
    Filler& operator=(const Filler&) = delete;
    void Free() { std::filesystem::remove(file_); }

private:
    std::filesystem::path file_;
};

} // namespace rk::test
