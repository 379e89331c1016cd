#pragma once

#include "sound/MusicEvents.h"
#include "sound/MusicWaits.h"
#include "sound/OVolumeOut.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace platform {
class Sequencer;
}

struct MusicHandOver;

// The track id that makes the worker pick a random playlist entry.
constexpr int RandomTrack = -999999;

// Background music: MIDI files from the "music" folder, one random track after another.
// A worker thread owns the sequencer and the playlist; the calls below, all from the
// window's thread, only hand it commands. AddTrack and RemoveTrack wait until the worker
// has taken the change, but never longer than a bounded time.
class OMusic {
public:
    explicit OMusic(MusicWaits waits = {});
    ~OMusic();
    OMusic(const OMusic&) = delete;
    OMusic& operator=(const OMusic&) = delete;

    // False when path cannot be read or is not a MIDI file that holds together
    // (MidiFileCheck.h), or the worker did not take the track in time.
    bool AddTrack(int id, const char* path);
    // -1 removes every track.
    void RemoveTrack(int id);
    // A track id or RandomTrack; returns at once.
    void Play(int id);
    void Stop();
    void SetVolume(int volume);

    // The state shared with the worker, for watching it outlive the worker.
    std::weak_ptr<const MusicHandOver> HandOverState() const { return state; }

    // Set by Play, cleared by Stop; the main window reads it when it comes to the front.
    bool playing = false;
    OVolumeOut synthVolume{VolumeLine::Synthesizer};

private:
    bool HandOver(MusicEvent event, int value, const char* file);

    int volume;
    int savedSynthVolume;
    std::shared_ptr<MusicHandOver> state;
    std::thread worker;
};

// The id of a random entry of the playlist, drawn from the calling thread's generator;
// nothing when the playlist is empty.
std::optional<int> PickRandomTrack(const std::map<int, std::string>& playlist);

// Rebuilds the playlist from the "music" folder (ids 0, 1, … in name order) and starts a
// random track when music is on.
void LoadMusicPlaylist(OMusic& music, bool musicEnabled);

// The worker: waits for commands, plays, and starts a random track when one has ended.
void MusicThreadProc(const std::shared_ptr<MusicHandOver>& state, platform::Sequencer& sequencer);
