// A saved game as the player-data file holds it, restored onto a square board
// and played for a while. The board must refuse what does not fit it (a level
// outside the walk, an array of the wrong length, colours outside 0 … C) and
// play whatever it accepts, jokers and ready runs included, without reading
// outside its cells or its pictures.

#include "../tests/boards/BoardHarness.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr int kTicks = 300;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OConfig saved;
    saved.LoadFromString(std::string(reinterpret_cast<const char*>(data), size));

    boards_test::BoardHarness h;
    CGenericGrid& board = h.Build(boards_test::SquareParams(), saved.GetInt("gamelevel", 0));
    board.RestoreGame(&saved);
    for (int tick = 0; tick < kTicks && !board.IsFinished(); ++tick) {
        h.Tick();
        if (board.state == BoardState::Idle && board.FindMove())
            board.TryMove(board.hintCell, board.hintNeighbour);
    }
    return 0;
}
