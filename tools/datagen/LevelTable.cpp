#include "LevelTable.h"

#include "Fail.h"
#include "boards/LevelParams.h"
#include "store/OConfig.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace datagen {
namespace {

// The piece pictures' size, and the band a board of level 1 must stay in:
// right of the kind strip, left of the side panel, below the top strip and
// above the pause pictures.
constexpr int kPiece = 44;
constexpr int kAreaLeft = 60;
constexpr int kAreaRight = 645;
constexpr int kAreaTop = 11;
constexpr int kAreaBottom = 550;

void CheckKeys(OConfig& config, const std::string& prefix) {
    for (const char* suffix : kLevelKeySuffixes) {
        const std::string key = prefix + suffix;
        config.GetString(key.c_str(), "");
        if (config.failed)
            Fail("levels: the key " + key + " is missing");
    }
}

void CheckGeometry(const LevelParams& p, const std::string& prefix, bool hexagonal) {
    const int right = p.left + (p.width - 1) * p.gridWidth + kPiece;
    const int bottom =
        p.top + (p.height - 1) * p.gridHeight + (hexagonal ? p.gridHeight / 2 : 0) + kPiece;
    if (p.left < kAreaLeft || p.top < kAreaTop || right > kAreaRight || bottom > kAreaBottom)
        Fail("levels: the board of " + prefix + " leaves the play area at level 1");
    // Neighbouring pieces must not overlap: in a hexagonal grid the nearest
    // neighbour of another column lies half a cell lower.
    const double column = hexagonal ? std::hypot(p.gridWidth, p.gridHeight / 2.0) : p.gridWidth;
    if (column < kPiece || p.gridHeight < kPiece)
        Fail("levels: the cells of " + prefix + " are smaller than a piece");
}

// A new board is filled at random and re-rolled, one cell at a time, until
// nothing matches. On the hexagonal grid, where every piece has six
// neighbours and runs go three ways, that search practically never ends
// with too few colours; measured on boards of 8 columns, it needs at least
// four ordinary colours (the collect piece does not count), and on the
// turning kind groups of four unless five colours are left. The fewest
// colours are those of the final level.
void CheckHexagonalFill(const LevelParams& p, const std::string& prefix, bool turning) {
    const int ordinary = WalkToLevel(p, p.FinalLevel()).colors - 1;
    const bool fills = turning ? ordinary >= 5 || (ordinary >= 4 && p.lineLen >= 4) : ordinary >= 4;
    if (!fills)
        Fail("levels: the hexagonal board of " + prefix + " keeps too few colours to fill");
}

} // namespace

std::string BuildLevelTable(const std::string& sourcePath) {
    std::ifstream in(sourcePath);
    if (!in)
        Fail("cannot read " + sourcePath);
    std::stringstream text;
    text << in.rdbuf();
    OConfig config;
    if (config.LoadFromText(text.str().c_str()) != 0)
        Fail(sourcePath + ": the level values do not parse");
    for (const char* kind : kKindWords) {
        const bool hexagonal = std::string(kind).rfind("honeycomb", 0) == 0;
        for (const char* difficulty : kDifficultyWords) {
            const std::string prefix = std::string(kind) + difficulty;
            CheckKeys(config, prefix);
            if (!IsKindPlayable(config, prefix))
                Fail("levels: " + prefix + " cannot be played through to its final level");
            const LevelParams params = LevelParams::Read(config, prefix);
            CheckGeometry(params, prefix, hexagonal);
            if (hexagonal)
                CheckHexagonalFill(params, prefix,
                                   std::string(kind).find("ex") != std::string::npos);
        }
    }
    return config.SaveToText();
}

} // namespace datagen
