/*
 * Keeps one flag per command under a mutex, so that one thread can signal while another sleeps
 * until there is a command to take.
 */
#include "sound/MusicEvents.h"

void MusicEvents::Signal(MusicEvent event) {
    {
        std::lock_guard<std::mutex> guard(lock);
        set[static_cast<std::size_t>(event)] = true;
    }
    signalled.notify_all();
}

void MusicEvents::Withdraw(MusicEvent event) {
    std::lock_guard<std::mutex> guard(lock);
    set[static_cast<std::size_t>(event)] = false;
}

std::optional<MusicEvent> MusicEvents::WaitAny(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(lock);
    std::optional<MusicEvent> taken;
    // The predicate takes the event itself, under the lock. It also runs before the first sleep,
    // so a flag set earlier is not missed.
    signalled.wait_for(guard, timeout, [&] { return (taken = TakeFirst()).has_value(); });
    return taken;
}

std::optional<MusicEvent> MusicEvents::TakeFirst() {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (!set[i])
            continue;
        const auto event = static_cast<MusicEvent>(i);
        if (event != MusicEvent::Quit)
            set[i] = false;
        return event;
    }
    return std::nullopt;
}
