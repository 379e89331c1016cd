/*
 * Feeds HoldsTogetherAsMidi files built in memory, whole ones and damaged ones, then gives
 * IsPlayableMidiFile real paths on disk. The inputs start from the one-note file of NoteMidi: a
 * case copies it and changes a field, a length or the tracks, so a refusal can be put down to that
 * change. The offsets into that file are shared constants, which hold only while NoteMidi writes a
 * 14-byte header followed directly by its track.
 */
#include "sound/MidiFileCheck.h"

#include "SoundFixtures.h"
#include "support/OversizedFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The header fields of NoteMidi's file, and where its one track starts.
constexpr std::size_t kFormat = 8;
constexpr std::size_t kTracks = 10;
constexpr std::size_t kDivision = 12;
constexpr std::size_t kFirstTrack = 14;

void PutBig32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Overwrites two bytes in place, high byte first, and drops whatever is above 16 bits. The writes
// go through at(), so an offset outside the file throws instead of touching other memory.
void PutBig16(Bytes& bytes, std::size_t at, std::uint32_t value) {
    bytes.at(at) = static_cast<std::uint8_t>(value >> 8);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value);
}

// The type must have at least four characters, of which four are copied. The length counts the
// data alone: {1, 2, 3} gives 11 bytes in all with a length of 3.
Bytes Chunk(const char* type, const Bytes& data) {
    Bytes chunk(type, type + 4);
    PutBig32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

// NoteMidi's file made a format-1 file of `tracks` copies of its track, with
// a chunk of another kind before the second.
Bytes FormatOne(int tracks) {
    const Bytes single = soundtest::NoteMidi(200);
    Bytes bytes(single.begin(), single.begin() + kFirstTrack);
    PutBig16(bytes, kFormat, 1);
    PutBig16(bytes, kTracks, static_cast<std::uint32_t>(tracks));
    for (int i = 0; i < tracks; ++i) {
        // The header's count leaves this chunk out, so a checker that counted chunks instead of
        // tracks would stop one track early. Three tracks make 14 + 3 * 24 + 11 = 97 bytes.
        if (i == 1)
            for (std::uint8_t byte : Chunk("XFIH", {1, 2, 3}))
                bytes.push_back(byte);
        bytes.insert(bytes.end(), single.begin() + kFirstTrack, single.end());
    }
    return bytes;
}

bool Holds(const Bytes& bytes) {
    return HoldsTogetherAsMidi(bytes.data(), bytes.size());
}

TEST(MidiFileCheck, WholeFilesOfEveryFormatHoldTogether) {
    EXPECT_TRUE(Holds(soundtest::NoteMidi(200)));
    EXPECT_TRUE(Holds(FormatOne(3)));
    Bytes longerHeader = soundtest::NoteMidi(200);
    // Byte 7 is the low byte of the header length. It goes from 6 to 8, and the two bytes put in
    // at offset 14 make that true, so the track now starts at 16.
    longerHeader[7] = 8;
    longerHeader.insert(longerHeader.begin() + kFirstTrack, {0, 0});
    EXPECT_TRUE(Holds(longerHeader)) << "a longer header is skipped";
    Bytes trailing = FormatOne(2);
    trailing.insert(trailing.end(), {'M', 'T', 'r'});
    EXPECT_TRUE(Holds(trailing)) << "what follows the last track is not looked at";
}

TEST(MidiFileCheck, EveryCutOfAFileIsRefused) {
    for (const Bytes& whole : {soundtest::NoteMidi(200), FormatOne(3)}) {
        // Some cuts of the three-track file fall exactly between two chunks. What is left is then
        // made of complete chunks, and only the header's track count shows that something is
        // missing.
        for (std::size_t size = 0; size < whole.size(); ++size)
            EXPECT_FALSE(HoldsTogetherAsMidi(whole.data(), size)) << size << " of " << whole.size();
    }
}

TEST(MidiFileCheck, HeadersAndChunksThatDoNotHoldTogetherAreRefused) {
    const Bytes good = soundtest::NoteMidi(200);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Takes a fresh copy each time, so patches never add up. A four-byte length is changed one
    // half at a time: for the header length, offset 4 is the high half and offset 6 the low one.
    auto patched = [&](const char* what, std::size_t at, std::uint32_t value) {
        Bytes bytes = good;
        PutBig16(bytes, at, value);
        cases.push_back({what, bytes});
    };
    patched("format 3", kFormat, 3);
    patched("no track", kTracks, 0);
    // The format stays 0 here, which allows a single track.
    patched("format 0 of two tracks", kTracks, 2);
    patched("division 0", kDivision, 0);
    patched("header length 5", 6, 5);
    patched("header length past the end", 4, 0xFFFF);
    patched("track length past the end", kFirstTrack + 4, 0xFFFF);
    patched("track length of four gigabytes", kFirstTrack + 6, 0xFFFF);
    {
        Bytes bytes = good;
        bytes[kFirstTrack + 3] = 'x';
        cases.push_back({"the only track of another kind", bytes});
    }
    {
        Bytes bytes = good;
        bytes[0] = 'R';
        cases.push_back({"not a header chunk", bytes});
    }
    {
        Bytes bytes = FormatOne(2);
        // Both tracks are whole, so only the count of 3 is wrong.
        PutBig16(bytes, kTracks, 3);
        cases.push_back({"fewer tracks than the header counts", bytes});
    }
    for (const Case& c : cases)
        EXPECT_FALSE(Holds(c.bytes)) << c.what;
    EXPECT_FALSE(HoldsTogetherAsMidi(nullptr, 0));
}

class MidiFiles : public soundtest::HeadlessSoundTest {};

TEST_F(MidiFiles, OnlyAReadableFileThatHoldsTogetherIsPlayable) {
    const Bytes good = soundtest::NoteMidi(200);
    soundtest::WriteFile("music/good.mid", good);
    // One missing byte is enough: the track's length then reaches past the end of the file.
    soundtest::WriteFile("music/cut.mid", Bytes(good.begin(), good.end() - 1));
    std::filesystem::create_directories("music/folder.mid");
    EXPECT_TRUE(IsPlayableMidiFile("music/good.mid"));
    for (const char* path : {"music/cut.mid", "music/folder.mid", "music/none.mid"})
        EXPECT_FALSE(IsPlayableMidiFile(path)) << path;
}

TEST_F(MidiFiles, AFileOverTheCapIsRefusedWithoutBeingRead) {
    const auto reads = test_support::ReadOversizedFiles(kMaxMidiFileBytes, IsPlayableMidiFile);
    for (const auto& read : reads) {
        // The result means something only for a call that finished, so this check has to come
        // first.
        ASSERT_TRUE(read.outcome.finished) << read.file;
        EXPECT_FALSE(read.outcome.result) << read.file;
        EXPECT_TRUE(test_support::TookLittleMemory(read)) << read.file << ": " << read.extraBytes;
    }
}

} // namespace
