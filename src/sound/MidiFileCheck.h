#pragma once

#include <cstddef>
#include <cstdint>

// Whether a tune is a Standard MIDI File that holds together, checked before it
// goes on the playlist: a damaged file would otherwise be handed to the
// synthesizer, which plays it as a track that ends at once with an error.
//
//   header chunk  "MThd", u32 length (at least 6), u16 format (0, 1 or 2),
//                 u16 track count (exactly 1 for format 0), u16 division (not 0)
//   chunks        "MTrk" or any other four bytes, u32 length, length bytes;
//                 chunks of other kinds are skipped
//
// All numbers are big-endian. Every chunk up to the last track must lie
// whole inside the file; what follows the last track is not looked at.

// The largest tune read at all; the game's take a few kilobytes.
constexpr std::size_t kMaxMidiFileBytes = std::size_t{16} << 20;

bool HoldsTogetherAsMidi(const std::uint8_t* bytes, std::size_t size);

// Reads the regular file at path (at most kMaxMidiFileBytes) and checks it.
bool IsPlayableMidiFile(const char* path);
