/*
 * Gives a test its own directory under the system's temporary folder and deletes it with its
 * contents on destruction.
 */
#include "support/TempDir.h"

#include <atomic>
#include <random>

namespace rk::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() / ("rollkey-test-" + std::to_string(device()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace rk::test
