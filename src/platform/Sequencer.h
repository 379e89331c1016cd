#pragma once

#include <memory>
#include <string>

namespace platform {

// The MIDI player of the background music: at most one open track, played once. Used
// from the music worker only; every call returns in bounded time.
class Sequencer {
public:
    // What a status query tells: no track open (or the query failed), the track plays,
    // it is paused, or it has played to its end.
    enum class Mode { Failed, Playing, Paused, Stopped };

    virtual ~Sequencer() = default;

    // Opens the MIDI file at path, closing any open track first; false when it cannot
    // be played (no device, no soundfont, a damaged file).
    virtual bool open(const std::string& path) = 0;
    virtual void play() = 0;
    virtual void close() = 0;
    virtual Mode mode() = 0;
};

// The installed backend, valid until another is installed; asking before any was installed
// ends the process with a message.
Sequencer& sequencer();
// The installed backend for keeping: the music worker holds it, so it outlives its
// replacement for as long as the worker runs.
std::shared_ptr<Sequencer> holdSequencer();
// Replaces the backend; a null one leaves the sequencer uninstalled.
void installSequencer(std::shared_ptr<Sequencer> backend);

} // namespace platform
