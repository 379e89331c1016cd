#pragma once

// Everything a board needs to run without a display: a screen with a 30 ms
// frame period, sprite templates with frames but no pictures, a game
// configuration in memory and a clock that always reads the same, so that the
// board's seed and every random number after it are fixed.

#include "boards/CGenericGrid.h"
#include "boards/LevelParams.h"
#include "framework/controls/AClipNum.h"
#include "framework/image/OBitmap.h"
#include "framework/screen/OClip.h"
#include "framework/screen/OEngine.h"
#include "framework/window/OWindow.h"
#include "platform/headless/HeadlessClock.h"
#include "store/OConfig.h"
#include "support/ProcessState.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace boards_test {

constexpr int kFramePeriod = 30;

// Piece picture k has kPictureFrames + k frames, so a sprite's frame count
// tells which template it was copied from.
constexpr int kPictureFrames = 5;

inline std::unique_ptr<OClip> FrameClip(int frames) {
    auto clip = std::make_unique<OClip>();
    for (int i = 0; i < frames; ++i)
        clip->AddFrame(new OBitmap());
    return clip;
}

inline std::unique_ptr<OClip> DigitClip() {
    auto clip = std::make_unique<OClip>();
    for (int digit = 0; digit < 10; ++digit) {
        OClip* state = clip->AddState();
        for (int i = 0; i < 3; ++i)
            state->AddFrame(new OBitmap());
    }
    return clip;
}

// The templates a game screen hands to its boards.
struct Templates {
    explicit Templates(int firstFrameCount = kPictureFrames) {
        for (int colour = 0; colour < 10; ++colour) {
            owned.push_back(FrameClip(firstFrameCount + colour));
            pictures.push_back(owned.back().get());
        }
        owned.push_back(FrameClip(1)); // hint button
        extras.push_back(owned.back().get());
        owned.push_back(FrameClip(kPictureFrames)); // shadow
        extras.push_back(owned.back().get());
        owned.push_back(DigitClip());
        extras.push_back(owned.back().get());
    }

    std::vector<std::unique_ptr<OClip>> owned;
    PictureSet pictures;
    std::vector<OClip*> extras;
};

// Which picture template a piece sprite was copied from.
inline int PictureOf(const OClip& sprite, int firstFrameCount = kPictureFrames) {
    return sprite.frameCount - firstFrameCount;
}

inline void WriteParams(OConfig& config, const std::string& prefix, const LevelParams& p) {
    auto put = [&](const char* suffix, double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        config.values[prefix + suffix] = text;
    };
    put(".left", p.left);
    put(".top", p.top);
    put(".width", p.width);
    put(".height", p.height);
    put(".gridwidth", p.gridWidth);
    put(".gridheight", p.gridHeight);
    put(".prompts", p.prompts);
    put(".linelen", p.lineLen);
    put(".colors", p.colors);
    put(".collectionsize", p.collectionSize);
    put(".dcollectionsize", p.dCollectionSize);
    put(".bonusrisk", p.bonusRisk);
    put(".dbonusrisk", p.dBonusRisk);
    put(".bonusrisksteps", p.bonusRiskSteps);
    put(".start_s", p.startS);
    put(".delta_s", p.deltaS);
    put(".delda_ls", p.deldaLs);
}

// An 8 x 7 board of 40 x 40 cells at (30, 50) with six colours, runs of 3.
inline LevelParams SquareParams() {
    LevelParams p;
    p.left = 30;
    p.top = 50;
    p.width = 8;
    p.height = 7;
    p.gridWidth = 40;
    p.gridHeight = 40;
    p.prompts = 1;
    p.lineLen = 3;
    p.colors = 6;
    p.collectionSize = 3;
    p.dCollectionSize = 1;
    p.bonusRisk = 2;
    p.dBonusRisk = 1;
    p.bonusRiskSteps = 3;
    p.startS = 10;
    p.deltaS = 5;
    p.deldaLs = 2;
    return p;
}

// A screen and the things a board reads, owning one board at a time.
class BoardHarness {
public:
    explicit BoardHarness(std::uint32_t seed = 1234) : screen(&window, 0, 0, 800, 600) {
        window.SetFramePeriod(kFramePeriod);
        platform::installClock(std::make_shared<platform::HeadlessClock>(seed));
        test_support::ResetProcessState();
    }
    ~BoardHarness() { board.reset(); }

    BoardHarness(const BoardHarness&) = delete;
    BoardHarness& operator=(const BoardHarness&) = delete;

    CGenericGrid& Build(const LevelParams& params, int level = 1) {
        board.reset();
        WriteParams(config, kPrefix, params);
        board = std::make_unique<CGenericGrid>(&screen, &templates.pictures, &templates.extras,
                                               &config, kPrefix, level);
        return *board;
    }

    // One frame as the game screen runs it: the sprites move and animate,
    // then the board takes its step.
    void Tick() {
        screen.Tick(kFramePeriod);
        board->Tick(kFramePeriod);
    }

    // Ticks until the condition holds; false when it still fails after the
    // given number of ticks.
    bool TickUntil(const std::function<bool()>& done, int maxTicks = 20000) {
        for (int i = 0; i < maxTicks; ++i) {
            if (done())
                return true;
            Tick();
        }
        return done();
    }

    // The colours of every cell, in index order.
    std::vector<int> Colours() const {
        std::vector<int> colours;
        for (const auto& ball : board->cells)
            colours.push_back(ball ? ball->colour : -1);
        return colours;
    }

    // The cells whose pieces are marked for removal.
    std::set<int> Marked() const {
        std::set<int> marked;
        for (std::size_t cell = 0; cell < board->cells.size(); ++cell) {
            if (board->cells[cell] && board->cells[cell]->marked)
                marked.insert(static_cast<int>(cell));
        }
        return marked;
    }

    // Gives the pieces new colours without touching their sprites: enough for
    // the rules, which look only at colours.
    void SetColours(const std::vector<int>& colours) {
        for (std::size_t cell = 0; cell < colours.size(); ++cell)
            board->cells[cell]->colour = colours[cell];
    }

    static constexpr const char* kPrefix = "generic_test";

    OWindow window;
    OEngine screen;
    Templates templates;
    OConfig config;
    std::unique_ptr<CGenericGrid> board;
};

// Plays boards the way the self-playing boards do: whenever the board is
// idle, the move its own search finds. Every other move is made by a click
// between the two pieces, so that those turns score. A finished level is
// followed by the next (after a win) or by level 1, as the game screen does.
class SelfPlay {
public:
    SelfPlay(BoardHarness& played, const LevelParams& levelParams)
        : harness(played), params(levelParams) {
        harness.Build(params, level);
    }

    void Step() {
        harness.Tick();
        ++ticks;
        CGenericGrid& board = *harness.board;
        if (board.IsFinished()) {
            const bool next = board.levelWon && !board.IsFinalLevel();
            const int score = board.GetScore();
            level = next ? level + 1 : 1;
            harness.Build(params, level);
            harness.board->SetScore(next ? score : 0);
            ++levels;
            return;
        }
        if (board.state != BoardState::Idle || !board.FindMove())
            return;
        ++turns;
        if (turns % 2 == 0)
            ClickBetween(board, board.hintCell, board.hintNeighbour);
        if (board.state == BoardState::Idle)
            board.TryMove(board.hintCell, board.hintNeighbour);
    }

    long turns = 0;
    long ticks = 0;
    long levels = 0;

private:
    static void ClickBetween(CGenericGrid& board, int cellA, int cellB) {
        int xa = 0;
        int ya = 0;
        int xb = 0;
        int yb = 0;
        board.CellToPixel(cellA, xa, ya);
        board.CellToPixel(cellB, xb, yb);
        board.OnLButtonDown((xa + xb + board.gridWidth) / 2, (ya + yb + board.gridHeight) / 2);
    }

    BoardHarness& harness;
    LevelParams params;
    int level = 1;
};

// What holds between any two ticks of any board, whatever it is doing: each
// piece in exactly one of the cells, the rising and the flying pieces, with a
// colour in range and both its sprites; new pieces each heading for an empty
// cell of their own; no joker left with a borrowed colour; every piece's
// sprites on the screen. The first thing
// broken, or nothing. `seen` is scratch space, so the check never allocates.
inline std::string BrokenPieceInvariant(const BoardHarness& h,
                                        std::vector<const CGenericBall*>& seen) {
    const CGenericGrid& board = *h.board;
    seen.clear();
    for (const auto* list : {&board.cells, &board.risingBalls, &board.flyingBalls}) {
        for (const auto& ball : *list) {
            if (!ball)
                continue;
            seen.push_back(ball.get());
            if (ball->colour < 0 || ball->colour > board.colors)
                return "a piece has colour " + std::to_string(ball->colour);
            if (!ball->picture || !ball->shadow)
                return "a piece lost a sprite";
        }
    }
    std::sort(seen.begin(), seen.end());
    if (std::adjacent_find(seen.begin(), seen.end()) != seen.end())
        return "a piece stands in two places";
    if (board.cells.size() != static_cast<std::size_t>(board.width * board.height))
        return "the cells do not fit the board";
    for (const auto& ball : board.risingBalls) {
        if (ball->cell < 0 || ball->cell >= static_cast<int>(board.cells.size()))
            return "a new piece heads off the board";
        if (board.cells[ball->cell])
            return "a new piece heads for a full cell";
        for (const auto& other : board.risingBalls) {
            if (other != ball && other->cell == ball->cell)
                return "two new pieces head for one cell";
        }
    }
    if (!board.recolouredJokers.empty())
        return "a joker kept a borrowed colour";
    // Every piece shows its picture and shadow; besides them the screen holds
    // the icon, its shadow, the hint button and five counter digits.
    if (h.screen.clips.size() != 2 * seen.size() + 8)
        return "the screen holds " + std::to_string(h.screen.clips.size()) + " sprites for " +
               std::to_string(seen.size()) + " pieces";
    return {};
}

} // namespace boards_test
