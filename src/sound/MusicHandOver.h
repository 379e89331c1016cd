#pragma once

#include "sound/MusicEvents.h"
#include "sound/MusicWaits.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// What the window's thread and the music worker share. The worker holds it as long as it
// runs, so it outlives the worker even when shutdown stops waiting for a worker stuck in
// the sequencer.
struct MusicHandOver {
    MusicEvents events;
    // Set before the worker starts, read-only afterwards.
    MusicWaits waits;

    // Guards every field below except the playlist.
    std::mutex lock;
    // Signalled when the worker takes a playlist change or ends.
    std::condition_variable changed;
    // The file and id of the playlist change asked for last (-1 removes every track).
    std::string pendingFile;
    int pendingValue = -1;
    // The track asked for by the last Play; kept apart from the playlist changes so a Play
    // can never land in a change the worker has not taken yet.
    int pendingTrack = -1;
    // Playlist changes asked for and taken; equal when none waits.
    std::uint64_t requests = 0;
    std::uint64_t acknowledged = 0;
    bool workerEnded = false;

    // Track id to file path; only the worker reads or changes it.
    std::map<int, std::string> playlist;
};
