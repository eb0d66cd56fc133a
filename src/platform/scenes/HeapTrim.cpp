#include "platform/scenes/HeapTrim.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rk {

HeapTrim::~HeapTrim() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HeapTrim::Ask() {
    {
        std::lock_guard lock(mutex_);
        due_ = std::chrono::steady_clock::now() + kDelay;
        asked_ = true;
    }
    // The helper starts at the first trim asked for and stays until the end.
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    else wake_.notify_all();
}

int HeapTrim::Done() const {
    std::lock_guard lock(mutex_);
    return done_;
}

void HeapTrim::Run() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        if (!asked_) {
            wake_.wait(lock);
            continue;
        }
        // A later ask moves the trim on: the heap is trimmed once the switches have settled.
        if (std::chrono::steady_clock::now() < due_) {
            wake_.wait_until(lock, due_);
            continue;
        }
        asked_ = false;
        lock.unlock();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        lock.lock();
        ++done_;
    }
}

} // namespace rk
