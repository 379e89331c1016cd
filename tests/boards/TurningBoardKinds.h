#pragma once

// The two turning boards side by side, for the tests they share: the board's
// class, a board of given size, colourings without groups, the turns and the
// neighbours the rules name, and what each says of a fresh board.

#include "BoardHarness.h"
#include "HoneyCombReference.h"
#include "SelfPlayingHarness.h"
#include "TurnReferenceCheck.h"

#include <set>
#include <vector>

namespace boards_test {

namespace grid_ex {

// Three colours stepping along rows and columns: no two neighbours agree and
// no turn of any block completes a group of three.
inline std::vector<int> WithoutGroups(int width, int height) {
    std::vector<int> colours;
    for (int cell = 0; cell < width * height; ++cell)
        colours.push_back((cell % width + cell / width) % 3 + 1);
    return colours;
}

inline std::vector<int> SquareNeighbours(int cell, int width, int height) {
    const int column = cell % width;
    const int row = cell / width;
    std::vector<int> near;
    if (row > 0)
        near.push_back(cell - width);
    if (row < height - 1)
        near.push_back(cell + width);
    if (column > 0)
        near.push_back(cell - 1);
    if (column < width - 1)
        near.push_back(cell + 1);
    return near;
}

} // namespace grid_ex

namespace honeycomb_ex {

// Four colours in which no two neighbours agree and no turn of three makes a
// group of three.
inline std::vector<int> WithoutGroups(int width, int height) {
    std::vector<int> colours;
    for (int cell = 0; cell < width * height; ++cell)
        colours.push_back((2 * (cell / width) + cell % width % 2) % 4 + 1);
    return colours;
}

// Screen coordinates grow downwards: a positive cross product of the turns
// from the first cell to the second and third is clockwise on the screen.
inline bool RunsClockwise(const HexPicture& p, int a, int b, int c) {
    const long long abx = p.CentreX(b) - p.CentreX(a);
    const long long aby = p.CentreY(b) - p.CentreY(a);
    const long long acx = p.CentreX(c) - p.CentreX(a);
    const long long acy = p.CentreY(c) - p.CentreY(a);
    return abx * acy - aby * acx > 0;
}

} // namespace honeycomb_ex

// Blocks of four square cells; 40 x 40 cells.
struct GridExKind {
    using Board = CGenericGridEx;
    // The colour the tests paint their groups in.
    static constexpr int kGroupColour = 4;
    // The fresh boards' seeds, and the steps of a turn.
    static constexpr std::uint32_t kFreshSeeds[] = {3u, 300u, 30000u};
    static constexpr int kTurnSteps = 15;
    // Where the random boards of the search check start the generator, and how many.
    static constexpr unsigned kSearchSeed = 5;
    static constexpr int kSearchRounds = 150;

    static LevelParams Params(int width, int height) {
        LevelParams p = SquareParams();
        p.width = width;
        p.height = height;
        return p;
    }
    // The fresh boards: 10 x 10 cells.
    static LevelParams FreshParams() { return Params(10, 10); }
    static std::vector<int> WithoutGroups(int width, int height) {
        return grid_ex::WithoutGroups(width, height);
    }
    // The block the search settled on, by its corners.
    static std::vector<int> ChosenTurn(const Board& board) {
        return {board.blockTopLeft, board.blockBottomRight};
    }
    // The block of cells 0, 1, 8 and 9 on a board eight cells wide.
    static std::vector<int> FirstTurn() { return {0, 9}; }
    // Every block, clockwise from its top left.
    static std::vector<std::vector<int>> Turns(const Board& board) {
        const int width = board.width;
        std::vector<std::vector<int>> turns;
        for (int cell = 0; cell < width * board.height; ++cell) {
            if (cell % width < width - 1 && cell / width < board.height - 1)
                turns.push_back({cell, cell + 1, cell + width + 1, cell + width});
        }
        return turns;
    }
    static auto NeighboursOf(const Board& board) {
        return [width = board.width, height = board.height](int cell) {
            return grid_ex::SquareNeighbours(cell, width, height);
        };
    }
    // A fresh board leaves its appearance on the first tick.
    static void ExpectFreshBoardSettles(BoardHarness& fresh, Board& board) {
        fresh.Tick();
        EXPECT_NE(board.state, BoardState::Appearing);
    }
};

// Triangles of three hexagonal cells; 40 x 46 cells.
struct HoneyCombExKind {
    using Board = CHoneyCombEx;
    static constexpr int kGroupColour = 5;
    static constexpr std::uint32_t kFreshSeeds[] = {5u, 500u, 50000u};
    static constexpr int kTurnSteps = 12;
    static constexpr unsigned kSearchSeed = 17;
    static constexpr int kSearchRounds = 100;

    static LevelParams Params(int width, int height) {
        LevelParams p = HexParams();
        p.width = width;
        p.height = height;
        p.gridWidth = 40;
        p.gridHeight = 46;
        return p;
    }
    // The fresh boards: 10 x 9 cells of the hexagonal levels' size.
    static LevelParams FreshParams() {
        LevelParams p = HexParams();
        p.width = 10;
        p.height = 9;
        return p;
    }
    static std::vector<int> WithoutGroups(int width, int height) {
        return honeycomb_ex::WithoutGroups(width, height);
    }
    // The triangle the search settled on, by its three cells.
    static std::vector<int> ChosenTurn(const Board& board) {
        return {board.triangleCells[0], board.triangleCells[1], board.triangleCells[2]};
    }
    // The triangle of cells 0, 1 and 8 on a board eight cells wide.
    static std::vector<int> FirstTurn() { return {0, 1, 8}; }
    // Every triangle, its cells in clockwise order.
    static std::vector<std::vector<int>> Turns(const Board& board) {
        const HexPicture picture = PictureOf(board);
        std::vector<std::vector<int>> turns;
        for (const auto& t : picture.Triangles()) {
            if (honeycomb_ex::RunsClockwise(picture, t[0], t[1], t[2]))
                turns.push_back({t[0], t[1], t[2]});
            else
                turns.push_back({t[0], t[2], t[1]});
        }
        return turns;
    }
    static auto NeighboursOf(const Board& board) {
        return [picture = PictureOf(board)](int cell) { return picture.Neighbours(cell); };
    }
    // A fresh board's pieces stand where their cells are.
    static void ExpectFreshBoardSettles(BoardHarness&, Board& board) {
        for (std::size_t cell = 0; cell < board.cells.size(); ++cell) {
            int x = 0;
            int y = 0;
            board.CellToPixel(static_cast<int>(cell), x, y);
            EXPECT_EQ(board.cells[cell]->picture->y, y) << "cell " << cell;
        }
    }
};

} // namespace boards_test
