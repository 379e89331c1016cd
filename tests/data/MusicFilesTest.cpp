/*
 * Walks each file of the music folder and checks that it is a complete MIDI file with enough
 * tracks, notes, programs and playing time. MidiReader::Read checks the header, then passes the
 * byte range of each track to ReadTrack, which adds to one MidiSummary and may replace the tempo
 * kept in the reader. That tempo outlasts a call, so each file gets a reader of its own.
 */
#include "data/DataFiles.h"
#include "sound/MidiFileCheck.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

using namespace datatest;

namespace {

// A small reader of standard MIDI files: enough to walk every event of
// every track and note what a player would meet.
struct MidiSummary {
    // Stays -1 if the header is not accepted. The other fields then keep their defaults, including
    // everyTrackEnded as true, so the format has to be checked too.
    int format = -1;
    int tracks = 0;
    double seconds = 0;
    int notes = 0;
    int unmatchedNotes = 0;
    std::set<int> programs;
    bool everyTrackEnded = true;
};

class MidiReader {
public:
    explicit MidiReader(std::vector<std::uint8_t> bytes) : b_(std::move(bytes)) {}

    MidiSummary Read() {
        MidiSummary s;
        if (Text(0, 4) != "MThd" || Big(4, 4) != 6)
            return s;
        s.format = static_cast<int>(Big(8, 2));
        const int declared = static_cast<int>(Big(10, 2));
        division_ = Big(12, 2);
        std::size_t at = 14;
        std::uint32_t lastTick = 0;
        // A chunk needs 8 bytes for its tag and length before its data can start.
        while (at + 8 <= b_.size()) {
            if (Text(at, 4) != "MTrk")
                return s;
            // A track at 14 with a length of 100 ends at 122.
            const std::size_t end = at + 8 + Big(at + 4, 4);
            if (end > b_.size())
                return s;
            // Unlike &&, this calls ReadTrack even after an earlier track has failed, so the notes
            // of every track are counted.
            s.everyTrackEnded &= ReadTrack(at + 8, end, s, lastTick);
            ++s.tracks;
            at = end;
        }
        // -1 marks a count that differs from the header's and fails the caller's minimum.
        if (s.tracks != declared)
            s.tracks = -1;
        // Ticks over division are quarter notes, and the tempo is microseconds per quarter: 76800
        // / 480 * 500000 / 1e6 = 80 seconds.
        s.seconds = lastTick / static_cast<double>(division_) * tempo_ / 1e6;
        return s;
    }

private:
    // Gives an empty string past the end, so a file that is too short fails the tag comparison
    // instead of throwing.
    std::string Text(std::size_t at, std::size_t n) const {
        return at + n <= b_.size() ? std::string(b_.begin() + at, b_.begin() + at + n) : "";
    }
    std::uint32_t Big(std::size_t at, int n) const {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | b_.at(at + i);
        return v;
    }
    // Moves the caller's position past the bytes it reads. Each byte adds seven bits, and a clear
    // top bit ends the number: 83 60 gives 3 * 128 + 96 = 480.
    std::uint32_t VariableLength(std::size_t& at, std::size_t end) const {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && at < end; ++i) {
            const std::uint8_t byte = b_[at++];
            v = (v << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                return v;
        }
        return v;
    }

    bool ReadTrack(std::size_t at, std::size_t end, MidiSummary& s, std::uint32_t& lastTick) {
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        std::map<int, int> sounding;
        bool ended = false;
        while (at < end && !ended) {
            tick += VariableLength(at, end);
            if (at >= end)
                return false;
            // A byte without the top bit is already data, and the previous status stays in force,
            // as MIDI's running status allows.
            if (b_[at] & 0x80)
                status = b_[at++];
            const int kind = status & 0xF0;
            if (status == 0xFF) {
                const std::uint8_t type = b_.at(at++);
                const std::uint32_t length = VariableLength(at, end);
                if (type == 0x51 && length == 3)
                    tempo_ = Big(at, 3);
                ended = type == 0x2F;
                at += length;
            } else if (status == 0xF0 || status == 0xF7) {
                // VariableLength moves at first and the length is then added to the moved value;
                // this relies on C++17 evaluating the right side first.
                at += VariableLength(at, end);
            } else if (kind == 0xC0 || kind == 0xD0) {
                // Channel 9, counted from 0, is percussion in General MIDI, where a program does
                // not choose a melodic instrument.
                if (kind == 0xC0 && (status & 0x0F) != 9)
                    s.programs.insert(b_.at(at));
                at += 1;
            } else if (kind >= 0x80) {
                // Channel and note share one number so that equal notes on different channels stay
                // apart: note 60 on channel 2 gives 572.
                const int key = ((status & 0x0F) << 8) | b_.at(at);
                const int velocity = b_.at(at + 1);
                // A note-on with velocity 0 counts as a note-off, as the MIDI standard has it.
                if (kind == 0x90 && velocity > 0) {
                    ++sounding[key];
                    ++s.notes;
                } else if (kind == 0x80 || kind == 0x90) {
                    --sounding[key];
                }
                at += 2;
            } else {
                return false;
            }
        }
        // Counts keys, not notes: a key left sounding and one released too often each add one.
        for (const auto& [key, count] : sounding)
            s.unmatchedNotes += count != 0;
        lastTick = std::max(lastTick, tick);
        // The end event must be the last thing in the track; bytes after it make the result false.
        return ended && at == end;
    }

    std::vector<std::uint8_t> b_;
    std::uint32_t division_ = 480;
    // The standard's tempo for a file that sets none, 120 quarter notes a minute.
    std::uint32_t tempo_ = 500000;
};

TEST(MusicFiles, AtLeastThreeGeneralMidiTunesOfPlayableLength) {
    int tunes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GameDir() / "music")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ASSERT_EQ(entry.path().extension(), ".mid") << "the game lists music/*.mid only";
        for (char c : name)
            EXPECT_FALSE(c >= 'A' && c <= 'Z') << "lower-case names";
        EXPECT_TRUE(IsPlayableMidiFile(entry.path().string().c_str()))
            << "the music object takes it on its playlist";
        const MidiSummary s = MidiReader(ReadBytes(entry.path())).Read();
        EXPECT_TRUE(s.format == 0 || s.format == 1);
        EXPECT_GE(s.tracks, 2);
        EXPECT_TRUE(s.everyTrackEnded);
        EXPECT_EQ(s.unmatchedNotes, 0);
        EXPECT_GE(s.notes, 300);
        EXPECT_GE(s.programs.size(), 2u);
        EXPECT_GE(s.seconds, 80.0);
        EXPECT_LE(s.seconds, 200.0);
        ++tunes;
    }
    // Also fails for an empty folder, where the loop checks nothing.
    EXPECT_GE(tunes, 3);
}

} // namespace
