/*
 * Maps a board kind and a self-play flag to a concrete board class, and back again. One table
 * serves both directions: MakeBoard searches it by kind and flag to construct a board, and ClassOf
 * searches it by runtime type to tell what an existing board is. A new board class therefore needs
 * one entry to work both ways.
 */
#include "game/BoardFactory.h"

#include "boards/CGenericGrid.h"
#include "boards/CGenericGridDemo.h"
#include "boards/CGenericGridEx.h"
#include "boards/CGenericGridExDemo.h"
#include "boards/CHoneyComb.h"
#include "boards/CHoneyCombDemo.h"
#include "boards/CHoneyCombEx.h"
#include "boards/CHoneyCombExDemo.h"
#include "boards/LevelParams.h"

#include <typeindex>

namespace {

using Maker = std::unique_ptr<CGenericGrid> (*)(const BoardSource&, const std::string&, int);

// Each instantiation has the same signature, so the table can hold constructors of different
// classes as plain function pointers.
template <class Board>
std::unique_ptr<CGenericGrid> Make(const BoardSource& source, const std::string& prefix,
                                   int level) {
    return std::make_unique<Board>(source.owner, source.pictures, source.extraClips,
                                   source.gameConfig, prefix, level);
}

struct Entry {
    BoardClass boardClass;
    std::type_index type;
    Maker make;
};

template <class Board>
Entry EntryOf(int kind, bool demo) {
    return {{kind, demo}, std::type_index(typeid(Board)), &Make<Board>};
}

// Every board class the game builds, keyed by kind and self-play.
const std::vector<Entry>& Entries() {
    // Built on the first call and shared by later ones.
    static const std::vector<Entry> entries = {
        EntryOf<CGenericGrid>(BoardKind::Generic, false),
        EntryOf<CHoneyComb>(BoardKind::HoneyComb, false),
        EntryOf<CGenericGridEx>(BoardKind::GenericEx, false),
        EntryOf<CHoneyCombEx>(BoardKind::HoneyCombEx, false),
        EntryOf<CGenericGridDemo>(BoardKind::Generic, true),
        EntryOf<CHoneyCombDemo>(BoardKind::HoneyComb, true),
        EntryOf<CGenericGridExDemo>(BoardKind::GenericEx, true),
        EntryOf<CHoneyCombExDemo>(BoardKind::HoneyCombEx, true),
    };
    return entries;
}

} // namespace

std::string LevelPrefix(int kind, int difficulty) {
    // The range check protects the array lookups below; an unknown kind or difficulty gives an
    // empty prefix. No separator is added, so the words must bring their own.
    if (!IsBoardKind(kind) || !IsDifficulty(difficulty))
        return {};
    return std::string(kKindWords[kind]) + kDifficultyWords[difficulty];
}

std::unique_ptr<CGenericGrid> MakeBoard(BoardClass boardClass, const BoardSource& source,
                                        const std::string& prefix, int level) {
    for (const Entry& entry : Entries()) {
        if (entry.boardClass == boardClass)
            return entry.make(source, prefix, level);
    }
    // No entry matches: callers get null and have to check for it.
    return nullptr;
}

std::optional<BoardClass> ClassOf(const CGenericGrid& board) {
    // typeid on the reference gives the object's actual class, and the match is exact: a class
    // derived from a listed one is not found unless listed itself.
    const std::type_index type(typeid(board));
    for (const Entry& entry : Entries()) {
        if (entry.type == type)
            return entry.boardClass;
    }
    return std::nullopt;
}
