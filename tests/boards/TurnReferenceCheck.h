#pragma once

// Comparisons of the boards with the rules re-stated apart from them.

#include "BoardHarness.h"
#include "HoneyCombReference.h"
#include "platform/Random.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace boards_test {

// The hexagonal picture of the board: where its cells stand on the screen.
inline HexPicture PictureOf(const CGenericGrid& board) {
    return {board.left, board.top, board.width, board.height, board.gridWidth, board.gridHeight};
}

// On random boards of five ordinary colours (groups of three, collect piece
// 6), the turning board's move count finds exactly the groups the re-stated
// turns complete, its search finds a move exactly when there is one, and
// neither leaves a colour changed or the board out of Idle.
template <class Board, class NeighboursOf>
void ExpectTurnSearchAgreesWithTheRules(BoardHarness& h, Board& board,
                                        const std::vector<std::vector<int>>& turns,
                                        NeighboursOf neighbours, unsigned seed, int rounds) {
    platform::srand(seed);
    int withoutMove = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<int> colours;
        for (std::size_t cell = 0; cell < board.cells.size(); ++cell)
            colours.push_back(platform::rand() % 5 + 1);
        h.SetColours(colours);
        board.state = BoardState::Idle;
        const std::set<std::string> expected = TurnGroupKeys(colours, turns, 3, 6, neighbours);
        board.CountMoves();
        EXPECT_EQ(std::set<std::string>(board.groupKeys.begin(), board.groupKeys.end()), expected);
        EXPECT_EQ(board.state, BoardState::Idle);
        EXPECT_EQ(h.Colours(), colours);
        EXPECT_EQ(board.FindMove(), !expected.empty());
        EXPECT_EQ(h.Colours(), colours);
        withoutMove += expected.empty();
    }
    EXPECT_LT(withoutMove, rounds);
}

} // namespace boards_test
