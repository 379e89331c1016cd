#pragma once

#include "boards/PictureSet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGenericGrid;
class OClip;
class OConfig;
class OEngine;

// Game kinds (the option "Game.Options.GameKind") and difficulties (the
// option "Game.Options.Level"): together they pick the board class and the
// level prefix, and make a mode's code in the score table.
namespace BoardKind {
enum : int { Generic = 0, HoneyComb = 1, GenericEx = 2, HoneyCombEx = 3 };
} // namespace BoardKind
namespace Difficulty {
enum : int { Novice = 0, Expert = 1, Master = 2 };
} // namespace Difficulty

constexpr int kBoardKindCount = 4;
constexpr int kDifficultyCount = 3;

inline bool IsBoardKind(int kind) {
    return kind >= 0 && kind < kBoardKindCount;
}
inline bool IsDifficulty(int difficulty) {
    return difficulty >= 0 && difficulty < kDifficultyCount;
}

// The kind word followed by the difficulty word ("honeycombex_master"); empty
// for a kind or difficulty out of range.
std::string LevelPrefix(int kind, int difficulty);

// One of the eight board classes: a kind's game board, or its self-playing
// board for the pause.
struct BoardClass {
    int kind = BoardKind::Generic;
    bool demo = false;

    bool operator==(const BoardClass& other) const {
        return kind == other.kind && demo == other.demo;
    }
};

// What every board is built from; the pointers belong to the screen.
struct BoardSource {
    OEngine* owner = nullptr;
    const PictureSet* pictures = nullptr;
    std::vector<OClip*>* extraClips = nullptr;
    OConfig* gameConfig = nullptr;
};

// A new board of the class at the level; null for a kind out of range.
std::unique_ptr<CGenericGrid> MakeBoard(BoardClass boardClass, const BoardSource& source,
                                        const std::string& prefix, int level);

// The class of a board that MakeBoard built, so that the next level gets
// exactly the same one.
std::optional<BoardClass> ClassOf(const CGenericGrid& board);
