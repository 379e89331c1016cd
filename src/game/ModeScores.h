#pragma once

#include <ctime>
#include <string>
#include <vector>

class TScoresTable;
struct TScoresTableRec;

// The high scores of one game mode (a game kind at a difficulty) inside the
// table that holds every mode's: the mode's code and number, its records
// best first, whether a score earns one of its ten places, the score line a
// new record is added from, and the filler records that pad its list.

// How many places a mode's list shows.
constexpr int kTopPlaces = 10;
// A list padded with fillers holds at least this many records of its mode.
constexpr int kPaddedRecords = kTopPlaces + 1;

// The date field of the fillers a showing of the list adds, and of those a
// clearing of the mode adds.
constexpr char kShownFillerDate[] = "00-00-00";
constexpr char kClearedFillerDate[] = "USD";

// The mode's code in the table: the decimal text of kind × 100 + difficulty.
std::string ScoreCode(int gameKind, int level);

// The mode's number in a score submission, 1 to 12: kind × 3 + difficulty + 1.
int ModeNumber(int gameKind, int level);

struct RankedRecord {
    int score = 0;
    const TScoresTableRec* record = nullptr;
};

// At most limit records of the mode, best first; among equal scores the one
// added last comes first.
std::vector<RankedRecord> BestOfMode(const TScoresTable& table, const std::string& code, int limit);

// A positive score earns a place when it will stand among the mode's ten
// best: the mode has fewer than ten records, or the score reaches its tenth
// (a score equal to the tenth is the newer, so it is listed above it).
bool EarnsPlace(const TScoresTable& table, const std::string& code, int score);

// Adds records "<date> TAB NOBODY TAB <code> TAB 0" until the mode has
// kPaddedRecords, so its list always has ten rows to show and never grows
// by more than that.
void PadMode(TScoresTable& table, const std::string& code, const char* date);

// The name a score line stores for what was typed: its first 25 characters
// with TAB, CR and LF as blanks, kAnonymousName when nothing was typed.
constexpr char kAnonymousName[] = "Anonymous";
std::string ScoreLineName(const std::string& typed);

// True for a name that shows nothing: empty, or blanks only.
bool IsBlankName(const std::string& name);

// "<day>-<month>-<years since 1900> TAB name TAB code TAB score": the score
// right-aligned in 7 characters and cut to its first 8, the name as
// ScoreLineName makes it.
std::string ScoreLine(const std::tm& date, const std::string& typed, const std::string& code,
                      int score);
