#pragma once

#include <chrono>

// How long the music and its worker wait for each other. The defaults are the
// game's; tests shorten the wait they would otherwise sit out.
struct MusicWaits {
    // How often the worker asks whether the track has ended.
    std::chrono::milliseconds statusPoll{1000};
    // How long shutdown waits for the worker to end before it stops waiting.
    std::chrono::milliseconds quit{1000};
    // How long a playlist change waits for the worker; covers a track being opened.
    std::chrono::milliseconds handOver{3000};
};
