/*
 * Collects notes and setup events per instrument at absolute ticks, then serialises them as a
 * Standard MIDI File. Tracks are added first, because notes refer to them by the returned index;
 * notes may then arrive in any order, since sorting and the conversion to delta times wait until
 * encoding. Encoding changes no stored state and can be repeated.
 */
#include "MidiFile.h"

#include <algorithm>

namespace datagen {
namespace {

// The cast keeps the low byte of each shift, so bits above the requested width are dropped: 480 in
// two bytes gives 01 E0.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Splits the value into 7-bit groups, low group first, and writes them in reverse with the high
// bit set on all but the last. 480 gives 83 60; zero still gives one byte, and 32 bits need at
// most five groups.
void PutVariableLength(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n > 1)
        out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

std::vector<std::uint8_t> MetaText(std::uint8_t type, const std::string& text) {
    std::vector<std::uint8_t> bytes{0xFF, type};
    PutVariableLength(bytes, static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Note-offs sort before note-ons at the same tick so repeated keys sound.
bool IsNoteOff(const MidiFile::Event& e) {
    return (e.bytes[0] & 0xF0) == 0x80;
}

// Takes the events by value, so sorting leaves the caller's track alone. The stable sort keeps
// AddTrack's setup events ahead of notes starting at tick 0.
void PutTrack(std::vector<std::uint8_t>& out, MidiFile::Track events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiFile::Event& a, const MidiFile::Event& b) {
                         if (a.tick != b.tick)
                             return a.tick < b.tick;
                         return IsNoteOff(a) && !IsNoteOff(b);
                     });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const auto& e : events) {
        // The subtraction is unsigned and relies on the sort above to never go below zero.
        PutVariableLength(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    PutVariableLength(body, 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The chunk length precedes the data and counts the end-of-track event, hence the separate
    // body buffer.
    PutBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

} // namespace

MidiFile::MidiFile(std::string title, int beatsPerMinute, int beatsPerBar)
    : title_(std::move(title)), beatsPerMinute_(beatsPerMinute), beatsPerBar_(beatsPerBar) {}

// The channel counts from 0 and must stay within 0 to 15, as it is ORed into the low half of the
// status byte.
int MidiFile::AddTrack(const std::string& name, int channel, int program, int volume, int pan) {
    Part part{channel, {}};
    const auto status = [&](int high) { return static_cast<std::uint8_t>(high | channel); };
    part.events.push_back({0, MetaText(0x03, name)});
    // Channel 9 is percussion in General MIDI, so program is ignored there.
    if (channel != 9)
        part.events.push_back({0, {status(0xC0), static_cast<std::uint8_t>(program)}});
    part.events.push_back({0, {status(0xB0), 7, static_cast<std::uint8_t>(volume)}});
    part.events.push_back({0, {status(0xB0), 10, static_cast<std::uint8_t>(pan)}});
    parts_.push_back(std::move(part));
    return static_cast<int>(parts_.size()) - 1;
}

void MidiFile::AddNote(int track, std::uint32_t tick, std::uint32_t length, int key, int velocity) {
    Part& part = parts_.at(static_cast<std::size_t>(track));
    const auto k = static_cast<std::uint8_t>(key);
    part.events.push_back(
        {tick,
         {static_cast<std::uint8_t>(0x90 | part.channel), k, static_cast<std::uint8_t>(velocity)}});
    // The length must be above zero: on a shared tick the note-off would sort ahead of its own
    // note-on.
    part.events.push_back({tick + length, {static_cast<std::uint8_t>(0x80 | part.channel), k, 0}});
}

std::vector<std::uint8_t> MidiFile::Encode() const {
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    PutBigEndian(out, 6, 4);
    PutBigEndian(out, 1, 2);
    PutBigEndian(out, static_cast<std::uint32_t>(parts_.size() + 1), 2);
    PutBigEndian(out, kTicksPerQuarter, 2);

    Track conductor;
    conductor.push_back({0, MetaText(0x03, title_)});
    std::vector<std::uint8_t> tempo{0xFF, 0x51, 0x03};
    // Microseconds per quarter note: 120 beats give 500000, or 07 A1 20. Three bytes hold this
    // only from 4 beats per minute upwards.
    PutBigEndian(tempo, static_cast<std::uint32_t>(60000000 / beatsPerMinute_), 3);
    conductor.push_back({0, tempo});
    // The 2 is a power of two, so the beat is a quarter note.
    conductor.push_back({0, {0xFF, 0x58, 0x04, static_cast<std::uint8_t>(beatsPerBar_), 2, 24, 8}});
    PutTrack(out, conductor);
    for (const Part& part : parts_)
        PutTrack(out, part.events);
    return out;
}

} // namespace datagen
