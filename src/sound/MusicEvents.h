#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// The commands the window's thread hands to the music worker, in the order the worker
// takes them when several are waiting.
enum class MusicEvent { Quit, Play, Stop, Remove, Add };

// A set of signal flags the music worker waits on. Quit stays set once signalled; every
// other flag clears when the worker takes it, so a command signalled twice before the
// worker wakes is handled once.
class MusicEvents {
public:
    MusicEvents() = default;
    MusicEvents(const MusicEvents&) = delete;
    MusicEvents& operator=(const MusicEvents&) = delete;

    void Signal(MusicEvent event);
    // Clears a signal the worker has not taken yet.
    void Withdraw(MusicEvent event);
    // The first signalled event in the order above, or nothing when none was signalled
    // before the timeout.
    std::optional<MusicEvent> WaitAny(std::chrono::milliseconds timeout);

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(MusicEvent::Add) + 1;

    std::optional<MusicEvent> TakeFirst();

    std::mutex lock;
    std::condition_variable signalled;
    std::array<bool, kCount> set{};
};
