/*
 * Turns a level prefix's configuration into concrete boards and checks that they can be played.
 * Read fills the parameters, and WalkToLevel replays the walk from level 1 on each call, so
 * nothing is cached between levels. FinalLevel searches that walk for the level that ends the
 * game, and the reachability and playability checks rest on its answer.
 */
#include "boards/LevelParams.h"

#include "boards/Saturate.h"
#include "store/OConfig.h"

#include <algorithm>

namespace {

// The picture list holds the joker and nine pictures.
constexpr int kMaxColours = 9;

// Joker chances are compared with a random number 0 .. 9999.
constexpr double kCertainJoker = 10000.0;

// Levels in all rows of the walk: C + (C - 1) + ... + 1. Bounded by the
// largest playable colour count so that no walk loops for long.
int WalkLength(int colors) {
    const int c = std::clamp(colors, 0, kMaxColours);
    return c * (c + 1) / 2;
}

// The sawtooth of the joker chance: how many steps of ".dbonusrisk" a level
// adds. With 3 steps it runs 0, 1, 2, 1, 2, 2 and then repeats.
int SawtoothStep(double steps, int levelsWalked) {
    int k = 0;
    int base = 0;
    for (int i = 0; i < levelsWalked; ++i) {
        ++k;
        // With 0 steps both counters fall back to 0 on every pass, so a missing key adds nothing.
        if (k >= steps) {
            ++base;
            if (base >= steps)
                base = 0;
            k = base;
        }
    }
    return k;
}

} // namespace

LevelParams LevelParams::Read(OConfig& config, const std::string& prefix) {
    auto readInt = [&](const char* suffix) { return config.GetInt((prefix + suffix).c_str(), 0); };
    auto readDouble = [&](const char* suffix) {
        return config.GetDouble((prefix + suffix).c_str(), 0);
    };
    LevelParams p;
    p.left = readInt(".left");
    p.top = readInt(".top");
    p.width = readInt(".width");
    p.height = readInt(".height");
    p.gridWidth = readInt(".gridwidth");
    p.gridHeight = readInt(".gridheight");
    p.prompts = readInt(".prompts");
    p.lineLen = readInt(".linelen");
    p.colors = readInt(".colors");
    p.collectionSize = readInt(".collectionsize");
    p.dCollectionSize = readInt(".dcollectionsize");
    p.bonusRisk = readDouble(".bonusrisk");
    p.dBonusRisk = readDouble(".dbonusrisk");
    p.bonusRiskSteps = readDouble(".bonusrisksteps");
    p.startS = readInt(".start_s");
    p.deltaS = readInt(".delta_s");
    p.deldaLs = readInt(".delda_ls");
    return p;
}

LevelSetup WalkToLevel(const LevelParams& params, int level) {
    // The extra 1 keeps the upper bound at 1 or more when there are no colours, as std::clamp
    // needs.
    const int walked = std::clamp(level, 1, WalkLength(params.colors) + 1) - 1;

    int row = 0;
    int pos = 0;
    for (int i = 0; i < walked; ++i) {
        ++pos;
        // With 9 colours, level 10 has walked 9 steps and lands on row 1, position 0.
        if (pos >= params.colors - row) {
            ++row;
            pos = 0;
        }
    }

    LevelSetup s;
    s.gridWidth = params.gridWidth;
    s.gridHeight = params.gridHeight;
    s.prompts = params.prompts;
    s.lineLen = params.lineLen;
    s.deltaScore = params.deltaS;
    // Widened before multiplying, so the product cannot overflow an int before the sum is clamped.
    s.startScore = SaturatingAdd(params.startS, static_cast<long long>(params.deldaLs) * walked);
    s.row = row;
    s.levelPos = pos;
    // The growth drops back at a new row: with 9 colours, level 9 adds 8 steps and level 10 only
    // 1.
    s.collectionSize = SaturatingAdd(params.collectionSize,
                                     static_cast<long long>(params.dCollectionSize) * (row + pos));
    s.colors = SaturatingAdd(params.colors, -row);
    // Times 100 turns percent into hundredths: 2.5 becomes 250.
    s.bonusRisk =
        (params.bonusRisk + SawtoothStep(params.bonusRiskSteps, walked) * params.dBonusRisk) * 100;
    s.height = SaturatingAdd(params.height, -row);
    s.width = SaturatingAdd(params.width, -row);
    // Half a cell for each lost column keeps the board centred; one row at 45 pixels shifts it by
    // 22.
    s.left = SaturatingAdd(params.left, TruncateToInt(row * 0.5 * params.gridWidth));
    s.top = SaturatingAdd(params.top, TruncateToInt(row * 0.5 * params.gridHeight));
    return s;
}

int LevelParams::FinalLevel() const {
    const int last = WalkLength(colors);
    for (int level = 1; level <= last; ++level) {
        // With 7 colours and 10 columns, the board is 8 wide on row 2, so the final level is 7 + 6
        // + 5 = 18.
        if (WalkToLevel(*this, level).IsFinal())
            return level;
    }
    return 0;
}

bool LevelParams::IsReachableLevel(int level) const {
    const int finalLevel = FinalLevel();
    return finalLevel > 0 && level >= 1 && level <= finalLevel;
}

bool LevelParams::IsLevelInWalk(int level) const {
    return level >= 1 && level <= WalkLength(colors);
}

bool LevelParams::IsPlayable() const {
    if (gridWidth <= 0 || gridHeight <= 0 || width <= 0 || height <= 0)
        return false;
    if (colors < 3 || colors > kMaxColours || lineLen < 2)
        return false;
    const int finalLevel = FinalLevel();
    if (finalLevel == 0)
        return false;
    for (int level = 1; level <= finalLevel; ++level) {
        const LevelSetup s = WalkToLevel(*this, level);
        // The negated comparison also rejects a NaN chance, which a plain >= test would let
        // through.
        if (s.colors < 3 || s.width <= 0 || s.height <= 0 || !(s.bonusRisk < kCertainJoker))
            return false;
    }
    return true;
}

bool IsKindPlayable(OConfig& config, const std::string& prefix) {
    return LevelParams::Read(config, prefix).IsPlayable();
}
