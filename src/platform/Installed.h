#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// Ends the process with a message naming the service nobody installed. A
// program chooses its backends on purpose, so a test can never reach a real
// window, audio device or message box by accident.
[[noreturn]] void failUninstalled(const char* service);

// Holds the backend installed for one interface. Nothing is installed until
// the program's entry (installDesktopPlatform) or a test
// (HeadlessPlatform::install) does it; asking before that ends the process.
//
// Backends are shared: whoever keeps one beyond a call takes it with hold(),
// and a replaced backend lives until the last holder lets go, so replacing one
// in use never leaves a holder with a dangling pointer. The slot itself is
// never destroyed: objects with static storage (the game's main window, its
// sound) still call into the installed backends while the program is torn down.
template <class Interface>
class Installed {
public:
    constexpr explicit Installed(const char* service) : service_(service) {}
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    // Valid until the backend is replaced; keep it with hold() for longer.
    Interface& get() {
        Interface* current = current_.load(std::memory_order_acquire);
        if (current == nullptr) {
            failUninstalled(service_);
        }
        return *current;
    }

    std::shared_ptr<Interface> hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (owner_ == nullptr || *owner_ == nullptr) {
            failUninstalled(service_);
        }
        return *owner_;
    }

    // A null backend leaves the service uninstalled.
    void install(std::shared_ptr<Interface> backend) {
        std::shared_ptr<Interface> replaced;
        std::lock_guard<std::mutex> lock(mutex_);
        if (owner_ == nullptr) {
            owner_ = new std::shared_ptr<Interface>();
        }
        replaced = std::exchange(*owner_, std::move(backend));
        current_.store(owner_->get(), std::memory_order_release);
    }

private:
    const char* service_;
    std::mutex mutex_;
    std::atomic<Interface*> current_{nullptr};
    std::shared_ptr<Interface>* owner_ = nullptr;
};

} // namespace platform
