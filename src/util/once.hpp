#ifndef EPOCHRA_UTIL_ONCE_HPP
#define EPOCHRA_UTIL_ONCE_HPP

// Work done once, by whichever thread comes first, while the others wait for
// it; work that throws counts as not done, and the next caller does it
// afresh.  std::call_once promises the same, but where it is built on
// pthread_once (MinGW's libstdc++) a call that throws leaves the flag held
// and every later call waits forever; a mutex and a flag keep the promise
// on every platform.

#include <atomic>
#include <mutex>

namespace epochra {

class Once {
public:
    template <typename F>
    void call(F&& f) {
        if (done_.load(std::memory_order_acquire)) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (done_.load(std::memory_order_relaxed)) return;
        f();  // a throw leaves done_ false and releases the lock
        done_.store(true, std::memory_order_release);
    }

    // Whether the work is done; false while another thread is doing it.
    bool done() const { return done_.load(std::memory_order_acquire); }

private:
    std::mutex mutex_;
    std::atomic<bool> done_{false};
};

}  // namespace epochra

#endif  // EPOCHRA_UTIL_ONCE_HPP
