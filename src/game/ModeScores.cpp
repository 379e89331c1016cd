/*
 * Picks one mode's records out of the shared score table by comparing their code text, and makes
 * the lines that new records are added from. BestOfMode does the selecting; EarnsPlace builds on
 * it to find the score to reach, and PadMode to count what is there.
 */
#include "game/ModeScores.h"

#include "store/TScoresTable.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kKindCodeStep = 100;
constexpr int kDifficulties = 3;
constexpr std::size_t kStoredNameLength = 25;
constexpr std::size_t kScoreFieldLength = 8;
constexpr char kFillerName[] = "NOBODY";

} // namespace

std::string ScoreCode(int gameKind, int level) {
    // Kind 2 at difficulty 1 gives "201".
    return std::to_string(gameKind * kKindCodeStep + level);
}

int ModeNumber(int gameKind, int level) {
    return gameKind * kDifficulties + level + 1;
}

std::vector<RankedRecord> BestOfMode(const TScoresTable& table, const std::string& code,
                                     int limit) {
    std::vector<RankedRecord> best;
    // Walks the table from its end, where the highest scores are, and stops at the limit. The
    // results point into the table, so they hold only while those records stay in it.
    for (auto it = table.records.rbegin();
         it != table.records.rend() && static_cast<int>(best.size()) < limit; ++it) {
        if (it->second.code == code)
            best.push_back({it->first, &it->second});
    }
    return best;
}

bool EarnsPlace(const TScoresTable& table, const std::string& code, int score) {
    if (score <= 0)
        return false;
    const std::vector<RankedRecord> best = BestOfMode(table, code, kTopPlaces);
    // The size is tested first, so back() is never called on an empty list. With ten records of
    // which the lowest is 500, a score of 500 earns a place and 499 does not.
    return static_cast<int>(best.size()) < kTopPlaces || score >= best.back().score;
}

void PadMode(TScoresTable& table, const std::string& code, const char* date) {
    // The count stops at 11: a mode with 4 records gets 7 fillers, one with 11 or more gets none.
    const auto present = BestOfMode(table, code, kPaddedRecords).size();
    const std::string filler = std::string(date) + '\t' + kFillerName + '\t' + code + "\t0";
    for (auto count = present; count < static_cast<std::size_t>(kPaddedRecords); ++count)
        table.AddFromLine(filler);
}

std::string ScoreLineName(const std::string& typed) {
    std::string name = typed.substr(0, kStoredNameLength);
    // A field separator inside the name would split its record.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return name.empty() ? kAnonymousName : name;
}

bool IsBlankName(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

std::string ScoreLine(const std::tm& date, const std::string& typed, const std::string& code,
                      int score) {
    char day[40];
    // tm_mon counts from 0 and tm_year from 1900, so 5 March 2024 is stored as "5-3-124".
    std::snprintf(day, sizeof day, "%d-%d-%d", date.tm_mday, date.tm_mon + 1, date.tm_year);
    char points[16];
    std::snprintf(points, sizeof points, "%7d", score);
    return std::string(day) + '\t' + ScoreLineName(typed) + '\t' + code + '\t' +
           std::string(points).substr(0, kScoreFieldLength);
}
