#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {

// Holds the backend installed for one interface. The first use without an
// installed backend makes the real one. An installed backend lives until it is
// replaced or the process ends: objects with static storage (the game's main
// window, its sound) still call into it while the program is being torn down,
// so it is deliberately never destroyed by static destruction.
template <class Interface>
class Installed {
public:
    using Factory = std::unique_ptr<Interface> (*)();

    constexpr explicit Installed(Factory makeDefault) : makeDefault_(makeDefault) {}
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    Interface& get() {
        if (Interface* current = current_.load(std::memory_order_acquire)) {
            return *current;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (current_.load(std::memory_order_relaxed) == nullptr) {
            current_.store(makeDefault_().release(), std::memory_order_release);
        }
        return *current_.load(std::memory_order_relaxed);
    }

    void install(std::unique_ptr<Interface> backend) {
        std::lock_guard<std::mutex> lock(mutex_);
        delete current_.exchange(backend.release(), std::memory_order_acq_rel);
    }

private:
    Factory makeDefault_;
    std::mutex mutex_;
    std::atomic<Interface*> current_{nullptr};
};

} // namespace platform
