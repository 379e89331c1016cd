/*
 * Turns a text score into MIDI in two passes. A parser reads the file line by line into a Tune
 * held in memory and checks it as a whole. A renderer then walks the form, keeping an absolute
 * tick that moves on by whole sections, and adds notes to one track per part. Melody parts play
 * their written notes, while the other roles are worked out eighth by eighth from the chord of the
 * moment. The renderer relies on the checks done by the parser, so it must only be given a tune
 * that passed them.
 */
#include "Score.h"

#include "Fail.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace datagen {
namespace {

constexpr int kEighth = MidiFile::kTicksPerQuarter / 2;

enum class Role { Melody, Arpeggio, Bass, Pad, Drums };

// Settings that a part line leaves out keep the defaults given here.
struct PartSetup {
    Role role = Role::Melody;
    int channel = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    int track = -1;
};

struct Note {
    int key; // -1 for a rest
    int eighths;
};

struct Chord {
    std::vector<int> tones; // semitones above the root, root first
    int root = 0;           // pitch class
};

// Melodies are keyed by part name. A melody sounds only if its part is also listed in playing.
struct Section {
    std::vector<std::vector<Chord>> bars; // one or two chords per bar
    std::map<std::string, std::vector<Note>> melodies;
    std::vector<std::string> playing;
};

// Parts are kept in a vector rather than a map so that the MIDI tracks come out in the order the
// file declares them.
struct Tune {
    std::string title;
    int tempo = 100;
    int beats = 4;
    std::vector<std::pair<std::string, PartSetup>> parts;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;
};

class Parser {
public:
    explicit Parser(std::string path) : path_(std::move(path)) {}

    // Reads one keyword per line and hands the rest of the line to the matching branch. The fixed
    // keywords are tested before part names, so a part named "chords" or "play" could never be
    // given notes.
    Tune Parse() {
        std::ifstream in(path_);
        if (!in)
            Fail("cannot read " + path_);
        std::string line;
        Section* section = nullptr;
        while (std::getline(in, line)) {
            ++lineNumber_;
            const auto comment = line.find("//");
            // The comment is cut before the first word is read, so a line holding only a comment
            // counts as blank. A title cannot contain two slashes in a row for the same reason.
            if (comment != std::string::npos)
                line.erase(comment);
            std::istringstream words(line);
            std::string keyword;
            if (!(words >> keyword))
                continue;
            if (keyword == "title")
                std::getline(words >> std::ws, tune_.title);
            else if (keyword == "tempo")
                tune_.tempo = Number(words);
            else if (keyword == "beats")
                tune_.beats = Number(words);
            else if (keyword == "part")
                ParsePart(words);
            else if (keyword == "section") {
                std::string name;
                words >> name;
                // The pointer stays valid while more sections are added, because std::map does not
                // move its elements. Naming a section again reopens it, and further bars and notes
                // are appended to what it holds.
                section = &tune_.sections[name];
            } else if (keyword == "form") {
                for (std::string name; words >> name;)
                    tune_.form.push_back(name);
            } else if (!section) {
                Error("\"" + keyword + "\" outside a section");
            } else if (keyword == "chords") {
                for (std::string token; words >> token;)
                    section->bars.push_back(ParseBar(token));
            } else if (keyword == "play") {
                // These names are not looked up yet. Check does that after the last line, so a
                // play line may name a part that is declared further down.
                for (std::string name; words >> name;)
                    section->playing.push_back(name);
            } else if (FindPart(keyword).role == Role::Melody) {
                // Notes are appended, so a long melody can be spread over several lines. FindPart
                // has already stopped on an unknown name, so the part must be declared above its
                // notes.
                auto& notes = section->melodies[keyword];
                for (std::string token; words >> token;)
                    notes.push_back(ParseNote(token));
            } else {
                Error("notes for the part \"" + keyword + "\", which is not a melody");
            }
        }
        Check();
        return tune_;
    }

private:
    [[noreturn]] void Error(const std::string& what) const {
        Fail(path_ + ":" + std::to_string(lineNumber_) + ": " + what);
    }

    int Number(std::istream& words) {
        int value = 0;
        if (!(words >> value))
            Error("a number is missing");
        return value;
    }

    // Needs no return after the loop, since Error never comes back.
    const PartSetup& FindPart(const std::string& name) const {
        for (const auto& [partName, setup] : tune_.parts) {
            if (partName == name)
                return setup;
        }
        Error("unknown part \"" + name + "\"");
    }

    void ParsePart(std::istream& words) {
        static const std::map<std::string, Role> roles{{"melody", Role::Melody},
                                                       {"arpeggio", Role::Arpeggio},
                                                       {"bass", Role::Bass},
                                                       {"pad", Role::Pad},
                                                       {"drums", Role::Drums}};
        std::string name;
        std::string role;
        words >> name >> role;
        if (!roles.count(role))
            Error("unknown role \"" + role + "\"");
        PartSetup setup;
        setup.role = roles.at(role);
        // Settings are pairs of a key and a number in any order, such as "volume 90 pan 40". The
        // number is read before the key is recognised, so a key without one is reported as a
        // missing number.
        for (std::string key; words >> key;) {
            const int value = Number(words);
            if (key == "channel")
                setup.channel = value;
            else if (key == "program")
                setup.program = value;
            else if (key == "volume")
                setup.volume = value;
            else if (key == "pan")
                setup.pan = value;
            else
                Error("unknown part setting \"" + key + "\"");
        }
        if (setup.channel < 0 || setup.channel > 15 || setup.program < 0 || setup.program > 127 ||
            setup.volume < 0 || setup.volume > 127 || setup.pan < 0 || setup.pan > 127)
            Error("part setting out of range");
        tune_.parts.emplace_back(name, setup);
    }

    // Reads a pitch class from the front of text ("c", "f#", "bb"), and
    // returns the number of characters it took.
    std::size_t PitchClass(const std::string& text, int& pitch) {
        // Semitones above c, indexed from a, which is why the list starts at 9 and drops to 0 at
        // c.
        static const int kNatural[] = {9, 11, 0, 2, 4, 5, 7}; // a … g
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text.at(0))));
        if (letter < 'a' || letter > 'g')
            Error("bad note name \"" + text + "\"");
        pitch = kNatural[letter - 'a'];
        if (text.size() > 1 && text[1] == '#') {
            pitch = (pitch + 1) % 12;
            return 2;
        }
        // A flat counts only if something follows it, as "b" is also a note letter. In "bb4" the
        // second letter is a flat, giving (11 + 11) % 12 = 10.
        if (text.size() > 2 && text[1] == 'b') {
            pitch = (pitch + 11) % 12;
            return 2;
        }
        return 1;
    }

    // The key is 12 * (octave + 1) plus the pitch class. For "f#4:1" that is 12 * 5 + 6 = 66,
    // lasting one eighth.
    Note ParseNote(const std::string& token) {
        const auto colon = token.find(':');
        if (colon == std::string::npos || colon == 0)
            Error("note \"" + token + "\" needs a length");
        // atoi gives 0 for text that is not a number, so the test below catches a missing length
        // as well as a zero or negative one.
        const int eighths = std::atoi(token.c_str() + colon + 1);
        if (eighths <= 0)
            Error("note \"" + token + "\" has no length");
        const std::string name = token.substr(0, colon);
        // Must come before PitchClass, which rejects the letter r.
        if (name == "r")
            return {-1, eighths};
        int pitch = 0;
        const std::size_t used = PitchClass(name, pitch);
        if (used >= name.size() || !std::isdigit(static_cast<unsigned char>(name[used])))
            Error("note \"" + token + "\" needs an octave");
        const int octave = std::atoi(name.c_str() + used);
        return {12 * (octave + 1) + pitch, eighths};
    }

    Chord ParseChord(const std::string& token) {
        // The order of the tones matters: the bass takes the one at index 2 as its second note and
        // the pad takes the first three, so a new colour tone belongs at the end.
        static const std::map<std::string, std::vector<int>> qualities{
            {"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
            {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},
            {"dim", {0, 3, 6}},    {"add9", {0, 4, 7, 14}},
        };
        Chord chord;
        // The added space lets a bare "bb" pass the length test for flats. Without it the root
        // would be read as b and the quality as "b".
        const std::size_t used = PitchClass(token + " ", chord.root);
        const std::string quality = token.substr(used);
        if (!qualities.count(quality))
            Error("unknown chord \"" + token + "\"");
        chord.tones = qualities.at(quality);
        return chord;
    }

    // Splits a token such as "c+g" at the plus signs. An empty piece before a plus is refused by
    // PitchClass, so a bar that gets through has at least one chord, and PlayBar divides by that
    // count.
    std::vector<Chord> ParseBar(const std::string& token) {
        std::vector<Chord> bar;
        std::istringstream parts(token);
        for (std::string chord; std::getline(parts, chord, '+');)
            bar.push_back(ParseChord(chord));
        return bar;
    }

    // Runs after the whole file is read, because the beats, the bars and the form may come in any
    // order.
    void Check() {
        if (tune_.form.empty())
            Error("the tune has no form");
        const int eighthsPerBar = tune_.beats * 2;
        for (const auto& [name, section] : tune_.sections) {
            for (const std::string& part : section.playing)
                FindPart(part);
            for (const auto& [part, notes] : section.melodies) {
                int total = 0;
                for (const Note& n : notes)
                    total += n.eighths;
                // Render advances by bars and not by notes, so a melody of another length would
                // leave a gap or run into the next section. Four bars of 4 beats need 4 * 8 = 32
                // eighths.
                if (total != static_cast<int>(section.bars.size()) * eighthsPerBar)
                    Fail(path_ + ": section " + name + ", part " + part + ": the notes fill " +
                         std::to_string(total) + " eighths instead of " +
                         std::to_string(section.bars.size() * eighthsPerBar));
            }
        }
        for (const std::string& name : tune_.form) {
            if (!tune_.sections.count(name))
                Fail(path_ + ": the form names the unknown section " + name);
        }
    }

    std::string path_;
    int lineNumber_ = 0;
    Tune tune_;
};

// A chord tone placed at or above the given floor key.
int Voice(const Chord& chord, int index, int floor) {
    const int octaves = static_cast<int>(index / chord.tones.size());
    const int tone = chord.tones[index % chord.tones.size()] + 12 * octaves;
    // The remainder is taken twice because % can be negative in C++. For root 0 and floor 57, -57
    // % 12 is -9, plus 12 is 3, so the key is 60. Index 3 of a triad wraps to the root an octave
    // up, 72.
    int key = floor + ((chord.root - floor) % 12 + 12) % 12;
    return key + tone;
}

// Holds references only, so the tune and the MIDI file must outlive it.
class Renderer {
public:
    Renderer(const Tune& tune, MidiFile& midi) : tune_(tune), midi_(midi) {}

    void Render() {
        std::map<std::string, int> tracks;
        for (const auto& [name, setup] : tune_.parts)
            tracks[name] =
                midi_.AddTrack(name, setup.channel, setup.program, setup.volume, setup.pan);
        std::uint32_t tick = 0;
        const std::uint32_t barTicks = static_cast<std::uint32_t>(tune_.beats) * 2 * kEighth;
        for (std::size_t s = 0; s < tune_.form.size(); ++s) {
            const Section& section = tune_.sections.at(tune_.form[s]);
            for (const std::string& name : section.playing) {
                const PartSetup& setup = PartNamed(name);
                const int track = tracks.at(name);
                if (setup.role == Role::Melody) {
                    auto melody = section.melodies.find(name);
                    if (melody != section.melodies.end())
                        PlayMelody(track, tick, melody->second);
                    continue;
                }
                // The last argument asks for a crash on the first bar of each section in the form
                // except the opening one.
                for (std::size_t b = 0; b < section.bars.size(); ++b)
                    PlayBar(setup.role, track, tick + static_cast<std::uint32_t>(b) * barTicks,
                            section.bars[b], b == 0 && s > 0);
            }
            tick += static_cast<std::uint32_t>(section.bars.size()) * barTicks;
        }
    }

private:
    const PartSetup& PartNamed(const std::string& name) const {
        for (const auto& [partName, setup] : tune_.parts) {
            if (partName == name)
                return setup;
        }
        Fail("unknown part " + name);
    }

    // Rests add no note but still move the position. Accents follow the position in the bar: with
    // 4 beats, eighths 0 and 8 get 100, eighth 2 gets 88 and eighth 3 gets 78.
    void PlayMelody(int track, std::uint32_t tick, const std::vector<Note>& notes) {
        const int eighthsPerBar = tune_.beats * 2;
        int position = 0;
        for (const Note& n : notes) {
            if (n.key >= 0) {
                const int velocity =
                    position % eighthsPerBar == 0 ? 100 : (position % 2 == 0 ? 88 : 78);
                // Each note stops 20 ticks early, so a repeated key is released before it is
                // struck again.
                midi_.AddNote(track, tick + static_cast<std::uint32_t>(position * kEighth),
                              static_cast<std::uint32_t>(n.eighths * kEighth - 20), n.key,
                              velocity);
            }
            position += n.eighths;
        }
    }

    void PlayBar(Role role, int track, std::uint32_t start, const std::vector<Chord>& chords,
                 bool sectionStart) {
        const int eighths = tune_.beats * 2;
        // The division rounds down and the last chord takes what is left. Three chords in 8
        // eighths get a share of 2 and cover 0 to 1, 2 to 3 and 4 to 7.
        const int share = eighths / static_cast<int>(chords.size());
        for (std::size_t c = 0; c < chords.size(); ++c) {
            const int first = static_cast<int>(c) * share;
            const int last = c + 1 == chords.size() ? eighths : first + share;
            for (int e = first; e < last; ++e) {
                const std::uint32_t at = start + static_cast<std::uint32_t>(e * kEighth);
                PlayEighth(role, track, at, chords[c], e, e - first, last - e,
                           sectionStart && e == 0);
            }
        }
    }

    // One eighth of an accompaniment role: e is the eighth within the bar,
    // k the eighth within the chord and left the eighths the chord still lasts.
    void PlayEighth(Role role, int track, std::uint32_t at, const Chord& chord, int e, int k,
                    int left, bool crash) {
        const std::uint32_t eighth = kEighth;
        switch (role) {
        case Role::Arpeggio: {
            // Climbs and falls through the chord, starting afresh with each chord because it is
            // indexed by k. Each note lasts two eighths and so overlaps the next one.
            static const int kPattern[] = {0, 1, 2, 3, 2, 1};
            const int tone = kPattern[k % 6];
            midi_.AddNote(track, at, eighth * 2, Voice(chord, tone, 57), e % 2 == 0 ? 72 : 60);
            break;
        }
        case Role::Bass:
            // The root holds for at most four eighths. A chord lasting six or more then gets its
            // third tone for the rest, so 8 eighths split into 4 and 4, and 6 into 4 and 2.
            if (k == 0)
                midi_.AddNote(track, at,
                              eighth * static_cast<std::uint32_t>(std::min(left, 4)) - 30,
                              Voice(chord, 0, 36), 96);
            else if (k == 4 && left >= 2)
                midi_.AddNote(track, at, eighth * static_cast<std::uint32_t>(left) - 30,
                              Voice(chord, 2, 36), 84);
            break;
        case Role::Pad:
            if (k == 0) {
                // Stopping at three tones leaves out the seventh of "7" and the ninth of "add9".
                for (std::size_t t = 0; t < chord.tones.size() && t < 3; ++t)
                    midi_.AddNote(track, at, eighth * static_cast<std::uint32_t>(left) - 10,
                                  Voice(chord, static_cast<int>(t), 55), 58);
            }
            break;
        case Role::Drums:
            PlayDrums(track, at, e, crash);
            break;
        // Render plays melodies itself and never sends this role here.
        case Role::Melody:
            break;
        }
    }

    // The hat sounds on each eighth, louder on the beat. With 4 beats the kick falls on beats 0
    // and 2 and the snare on 1 and 3. In other metres the kick falls on beat 0 and the snare on
    // beat 2, which gives 3 beats a single stroke of each.
    void PlayDrums(int track, std::uint32_t at, int e, bool crash) {
        constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kCrash = 49;
        const int beat = e / 2;
        const bool onBeat = e % 2 == 0;
        midi_.AddNote(track, at, kEighth / 2, kClosedHat, onBeat ? 64 : 44);
        if (onBeat && beat % 2 == 0 && (tune_.beats == 4 || beat == 0))
            midi_.AddNote(track, at, kEighth / 2, kKick, 92);
        if (onBeat && (tune_.beats == 4 ? beat % 2 == 1 : beat == 2))
            midi_.AddNote(track, at, kEighth / 2, kSnare, 70);
        if (crash)
            midi_.AddNote(track, at, kEighth * 4, kCrash, 70);
    }

    const Tune& tune_;
    MidiFile& midi_;
};

} // namespace

MidiFile CompileScore(const std::string& path) {
    // Parse returns a copy of its tune, so the temporary parser may go away before rendering
    // starts.
    const Tune tune = Parser(path).Parse();
    MidiFile midi(tune.title, tune.tempo, tune.beats);
    Renderer(tune, midi).Render();
    return midi;
}

} // namespace datagen
