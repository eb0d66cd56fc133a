#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace rk {

/// Hands the heap's free memory back to the system on a helper thread, a while after it is
/// asked: a scene switch frees the old scene's memory, and trimming it there and then cost the
/// switch's frame some milliseconds (and, done at once on another thread, would hold the heap
/// while the new scene's first frames still allocate). A trim asked for while one waits or runs
/// follows it. Nothing is trimmed where the C library offers no trim.
class HeapTrim {
public:
    /// How long after it is asked a trim starts.
    static constexpr std::chrono::milliseconds kDelay{500};

    HeapTrim() = default;
    /// Waits for a running trim; one still waiting is dropped.
    ~HeapTrim();
    HeapTrim(const HeapTrim&) = delete;
    HeapTrim& operator=(const HeapTrim&) = delete;

    /// Asks for a trim kDelay from now.
    void Ask();
    /// Trims done so far (tests).
    int Done() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
    std::chrono::steady_clock::time_point due_;
    bool asked_ = false;
    bool ending_ = false;
    int done_ = 0;
};

} // namespace rk
