#pragma once

#include <array>
#include <string>

class OConfig;

// The words that make a level prefix: a kind word followed by a difficulty
// word ("generic_novice"), in the order of the kind and difficulty numbers.
inline constexpr std::array<const char*, 4> kKindWords = {"generic", "honeycomb", "genericex",
                                                          "honeycombex"};
inline constexpr std::array<const char*, 3> kDifficultyWords = {"_novice", "_expert", "_master"};

// Every key suffix a level prefix takes, in the order LevelParams reads them.
inline constexpr std::array<const char*, 17> kLevelKeySuffixes = {".left",
                                                                  ".top",
                                                                  ".width",
                                                                  ".height",
                                                                  ".gridwidth",
                                                                  ".gridheight",
                                                                  ".prompts",
                                                                  ".linelen",
                                                                  ".colors",
                                                                  ".collectionsize",
                                                                  ".dcollectionsize",
                                                                  ".bonusrisk",
                                                                  ".dbonusrisk",
                                                                  ".bonusrisksteps",
                                                                  ".start_s",
                                                                  ".delta_s",
                                                                  ".delda_ls"};

// What one board kind at one difficulty configures: the board of level 1 and
// how later levels grow. Every key is the kind's prefix followed by a suffix
// ("generic_novice.colors"); a missing key reads as 0.
struct LevelParams {
    int left = 0;              // ".left": pixel x of the board at level 1
    int top = 0;               // ".top"
    int width = 0;             // ".width": columns at level 1
    int height = 0;            // ".height": rows at level 1
    int gridWidth = 0;         // ".gridwidth": cell width in pixels
    int gridHeight = 0;        // ".gridheight"
    int prompts = 0;           // ".prompts": the hint works while above 0
    int lineLen = 0;           // ".linelen": pieces that make a match
    int colors = 0;            // ".colors": colour count C at level 1, collect piece included
    int collectionSize = 0;    // ".collectionsize": collect pieces needed at level 1
    int dCollectionSize = 0;   // ".dcollectionsize": added per step of the walk
    double bonusRisk = 0;      // ".bonusrisk": joker chance of a refill piece, percent
    double dBonusRisk = 0;     // ".dbonusrisk": added per step of the sawtooth
    double bonusRiskSteps = 0; // ".bonusrisksteps": length of the sawtooth
    int startS = 0;            // ".start_s": points of a shortest run at level 1
    int deltaS = 0;            // ".delta_s": points per extra piece and per cascade
    int deldaLs = 0;           // ".delda_ls": points added to ".start_s" per level

    // Reads the parameters in the order of the table above.
    static LevelParams Read(OConfig& config, const std::string& prefix);

    // The first level of the walk that ends the game, or 0 when no level does
    // (no row of the walk ends at the width of 8 columns).
    int FinalLevel() const;

    // Whether the game can reach the level: 1 up to the final level.
    bool IsReachableLevel(int level) const;

    // Whether the level lies in the walk at all: 1 up to the last level of
    // the last row, where one colour is left.
    bool IsLevelInWalk(int level) const;

    // Whether every level from 1 to the final one can be played: positive cell
    // and board sizes, 3 to 9 colours with at least 3 left on the final level,
    // runs of at least 2, and a joker chance below 100% everywhere.
    bool IsPlayable() const;
};

// One level after the walk through the rows of levels: row 0 has C levels,
// row 1 has C - 1, and so on. Each completed row takes away a colour, a column
// and a row and re-centres the board.
struct LevelSetup {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    int prompts = 0;
    int lineLen = 0;
    int colors = 0;
    int collectionSize = 0;
    double bonusRisk = 0; // joker chance in hundredths of a percent (against 0 .. 9999)
    int startScore = 0;
    int deltaScore = 0;
    int row = 0;      // rows of the walk completed
    int levelPos = 0; // position within the row; the pictures rotate this many times

    // The level that ends its row where the board is 8 columns wide is the last.
    bool IsFinal() const { return levelPos + 1 == colors && width == 8; }
};

// The walk to a 1-based level. Levels outside the walk are clamped into it:
// past the last row no colour is left, so nothing there is playable anyway.
LevelSetup WalkToLevel(const LevelParams& params, int level);

// The check of the configuration for one kind and difficulty (see
// LevelParams::IsPlayable), made on the store the game reads its levels from.
bool IsKindPlayable(OConfig& config, const std::string& prefix);
