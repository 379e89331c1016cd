#pragma once

#include "MidiFile.h"

#include <string>

namespace datagen {

// Compiles a tune from its note file in data/music/ into a MIDI file.
//
// A note file names the tune, its tempo and metre, its parts (each with a
// role, a General MIDI channel and program), its sections (a chord per bar,
// the melody notes, the parts that play) and the form, the order in which
// the sections are played. Melodies are written as note names with an
// octave and a length in eighths (e5:2, f#4:1, bb4:3, r:2 for a rest); the
// other roles (arpeggio, bass, pad, drums) are played from the chords.
MidiFile CompileScore(const std::string& path);

} // namespace datagen
