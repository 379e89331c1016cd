#pragma once

#include <map>
#include <string>

// One high score: the table treats all three texts as opaque.
struct TScoresTableRec {
    std::string date;
    std::string name;
    std::string code; // ScoreCode: "%d" of game kind × 100 + difficulty
};

// Every score of every game mode in one table ordered by score, and its text
// form: one ScoreLine per record, date TAB name TAB code TAB score LF. The
// table limits nothing in memory; at most 10 records per name and code are
// written out.
class TScoresTable {
public:
    // Ascending by score; a record goes after those of equal score already
    // there, so walking down from the top meets the last-added first.
    std::multimap<int, TScoresTableRec> records;
    // Scratch space of SaveToText: records written per name + code.
    std::map<std::string, int> counters;

    void Clear();

    // Adds the records of text's score lines; keeps what the table holds.
    // Carriage returns are ignored, the last line needs no line feed, and a
    // line without exactly three TABs is dropped.
    void LoadFromText(const std::string& text);

    // Appends the score lines, highest first, at most 10 per name and code.
    // TAB, CR and LF inside a field are written as blanks, so every line
    // written reads back as one record.
    void SaveToText(std::string& out);

    // Adds one record from a score line without its line feed, whatever its
    // number of TABs; fields no TAB reached stay empty.
    void AddFromLine(const std::string& line);

    // Removes every record whose code text equals code exactly.
    void RemoveCode(const std::string& code);
};
