#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// A standard MIDI file of format 1: a conductor track with the tempo and the
// metre, then one track per instrument.
class MidiFile {
public:
    static constexpr int kTicksPerQuarter = 480;

    struct Event {
        std::uint32_t tick;
        std::vector<std::uint8_t> bytes;
    };
    using Track = std::vector<Event>;

    MidiFile(std::string title, int beatsPerMinute, int beatsPerBar);

    // Adds an instrument track and returns its index for the note calls.
    int AddTrack(const std::string& name, int channel, int program, int volume, int pan);
    void AddNote(int track, std::uint32_t tick, std::uint32_t length, int key, int velocity);

    std::vector<std::uint8_t> Encode() const;

private:
    struct Part {
        int channel;
        Track events;
    };

    std::string title_;
    int beatsPerMinute_;
    int beatsPerBar_;
    std::vector<Part> parts_;
};

} // namespace datagen
