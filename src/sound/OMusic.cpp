#include "sound/OMusic.h"

#include "platform/Random.h"
#include "platform/Sequencer.h"
#include "sound/MidiFileCheck.h"
#include "sound/MusicHandOver.h"
#include "sound/Volume.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

namespace {

void PlayTrack(MusicHandOver& state, platform::Sequencer& sequencer, int id) {
    sequencer.close();
    if (id == RandomTrack) {
        const auto picked = PickRandomTrack(state.playlist);
        if (!picked)
            return;
        id = *picked;
    }
    const auto track = state.playlist.find(id);
    if (track != state.playlist.end() && sequencer.open(track->second))
        sequencer.play();
}

void Acknowledge(MusicHandOver& state) {
    ++state.acknowledged;
    state.changed.notify_all();
}

void TakePlaylistChange(MusicHandOver& state, MusicEvent event) {
    std::lock_guard<std::mutex> guard(state.lock);
    if (event == MusicEvent::Add) {
        state.playlist[state.pendingValue] = state.pendingFile;
        state.pendingValue = -1;
    } else if (state.pendingValue == -1) {
        state.playlist.clear();
    } else {
        state.playlist.erase(state.pendingValue);
    }
    Acknowledge(state);
}

void FollowOn(MusicHandOver& state, platform::Sequencer& sequencer) {
    // A track that plays or is paused is left alone; a failed query means nothing is open.
    if (sequencer.mode() == platform::Sequencer::Mode::Stopped)
        PlayTrack(state, sequencer, RandomTrack);
}

void EndWorker(MusicHandOver& state) {
    std::lock_guard<std::mutex> guard(state.lock);
    state.workerEnded = true;
    state.changed.notify_all();
}

bool isMidiFile(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".mid";
}

// The music folder's MIDI files, sorted by name so track ids do not depend on the order
// the file system happens to list them in.
std::vector<std::string> MusicFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it("music", error), end; !error && it != end;
         it.increment(error)) {
        if (isMidiFile(*it))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

OMusic::OMusic(MusicWaits waits)
    : volume(kDefaultVolume), savedSynthVolume(synthVolume.GetVolume()),
      state(std::make_shared<MusicHandOver>()) {
    state->waits = waits;
    try {
        // The worker holds the sequencer, so it stays valid while the worker runs even when
        // another one is installed.
        worker = std::thread([state = state, sequencer = platform::holdSequencer()] {
            MusicThreadProc(state, *sequencer);
        });
    } catch (const std::system_error&) {
        // No worker: playlist calls then fail at once instead of waiting for one.
        state->workerEnded = true;
    }
}

OMusic::~OMusic() {
    state->events.Signal(MusicEvent::Quit);
    bool ended;
    {
        std::unique_lock<std::mutex> guard(state->lock);
        ended =
            state->changed.wait_for(guard, state->waits.quit, [&] { return state->workerEnded; });
    }
    // A worker stuck in the sequencer is never killed: it keeps the shared state and the
    // sequencer alive and closes the device itself when the call returns.
    if (worker.joinable()) {
        if (ended)
            worker.join();
        else
            worker.detach();
    }
    synthVolume.SetVolume(static_cast<unsigned>(savedSynthVolume));
}

bool OMusic::AddTrack(int id, const char* path) {
    if (!IsPlayableMidiFile(path))
        return false;
    return HandOver(MusicEvent::Add, id, path);
}

void OMusic::RemoveTrack(int id) {
    HandOver(MusicEvent::Remove, id, "");
}

void OMusic::Play(int id) {
    {
        std::lock_guard<std::mutex> guard(state->lock);
        state->pendingTrack = id;
    }
    // Of a stop and a play waiting together, the later is what the caller
    // wants: the worker would take the play first and end the music.
    state->events.Withdraw(MusicEvent::Stop);
    state->events.Signal(MusicEvent::Play);
    playing = true;
}

void OMusic::Stop() {
    playing = false;
    state->events.Withdraw(MusicEvent::Play);
    state->events.Signal(MusicEvent::Stop);
}

void OMusic::SetVolume(int newVolume) {
    volume = VolumeOrDefault(newVolume);
    synthVolume.SetVolume(static_cast<unsigned>(volume));
}

bool OMusic::HandOver(MusicEvent event, int value, const char* file) {
    const auto deadline = std::chrono::steady_clock::now() + state->waits.handOver;
    std::unique_lock<std::mutex> guard(state->lock);
    // A change the worker has not taken yet is never overwritten.
    const bool idle = state->changed.wait_until(guard, deadline, [&] {
        return state->workerEnded || state->acknowledged == state->requests;
    });
    if (!idle || state->workerEnded)
        return false;
    state->pendingValue = value;
    state->pendingFile = file;
    const std::uint64_t ticket = ++state->requests;
    state->events.Signal(event);
    state->changed.wait_until(guard, deadline,
                              [&] { return state->workerEnded || state->acknowledged >= ticket; });
    return state->acknowledged >= ticket;
}

std::optional<int> PickRandomTrack(const std::map<int, std::string>& playlist) {
    if (playlist.empty())
        return std::nullopt;
    const auto index = platform::rand() % static_cast<int>(playlist.size());
    return std::next(playlist.begin(), index)->first;
}

void LoadMusicPlaylist(OMusic& music, bool musicEnabled) {
    music.Stop();
    music.RemoveTrack(-1);
    int id = 0;
    for (const std::string& name : MusicFiles())
        music.AddTrack(id++, ("music/" + name).c_str());
    if (musicEnabled)
        music.Play(RandomTrack);
}

void MusicThreadProc(const std::shared_ptr<MusicHandOver>& state, platform::Sequencer& sequencer) {
    platform::srand(static_cast<unsigned>(std::time(nullptr)));
    for (;;) {
        const auto event = state->events.WaitAny(state->waits.statusPoll);
        if (!event) {
            FollowOn(*state, sequencer);
            continue;
        }
        switch (*event) {
        case MusicEvent::Quit:
            sequencer.close();
            EndWorker(*state);
            return;
        case MusicEvent::Play: {
            int id;
            {
                std::lock_guard<std::mutex> guard(state->lock);
                id = state->pendingTrack;
            }
            PlayTrack(*state, sequencer, id);
            break;
        }
        case MusicEvent::Stop:
            sequencer.close();
            break;
        case MusicEvent::Remove:
        case MusicEvent::Add:
            TakePlaylistChange(*state, *event);
            break;
        }
    }
}
