// One frame tick of the game screen in the dirty-rectangle mode while every
// piece of an 11 x 11 board and its shadow are in flight: 242 sprites moving
// along paths over a background picture. The frame period is 30 ms; the tick
// should stay a small part of it. Presents go to the headless display, which
// composes them into its frame as the real one does.

#include "framework/OBitmap.h"
#include "framework/OClip.h"
#include "framework/OEngine.h"
#include "framework/OWindow.h"
#include "platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int kBoardSide = 11;
constexpr int kCell = 48;
constexpr int kPiece = 40;
constexpr int kBoardLeft = 60 + 20;
constexpr int kBoardTop = 40;

OBitmap* MakeImage(int width, int height, int color, int keyColor) {
    auto* image = new OBitmap(width, height, nullptr);
    image->fillColor = color;
    image->Fill(nullptr);
    // Keyed corners make a roundish piece, as the piece pictures have.
    image->fillColor = keyColor;
    const int corner = width / 4;
    for (const Rect& r : {Rect{0, 0, corner, corner}, Rect{width - corner, 0, width, corner},
                          Rect{0, height - corner, corner, height},
                          Rect{width - corner, height - corner, width, height}})
        image->Fill(&r);
    image->colorKey = keyColor;
    return image;
}

class FlyingBoard {
public:
    FlyingBoard(bool present, int flying)
        : random(2024), fake(platform::HeadlessPlatform::install()), flying(flying) {
        screen.present = present;
        window.SetFramePeriod(30);
        screen.drawMode = DrawMode::Dirty;
        auto* background = new OClip();
        background->AddFrame(MakeImage(585, 600, 0x304050, -1));
        background->depth = 100;
        screen.AddClip(background);
        for (int cell = 0; cell < kBoardSide * kBoardSide; ++cell) {
            const double x = kBoardLeft + (cell % kBoardSide) * kCell;
            const double y = kBoardTop + (cell / kBoardSide) * kCell;
            auto* shadow = new OClip();
            OBitmap* shade = MakeImage(kPiece, kPiece, 0x000000, 0xFF00FF);
            shade->alphaLevel = 128;
            shadow->AddFrame(shade);
            shadow->x = x + 4;
            shadow->y = y + 4;
            shadow->depth = 1;
            auto* piece = new OClip();
            for (int frame = 0; frame < 4; ++frame)
                piece->AddFrame(MakeImage(kPiece, kPiece, 0x202020 * (cell % 7) + frame, 0xFF00FF));
            piece->frameDelay = 60;
            // Pieces at rest do not animate.
            piece->stopped = cell >= flying;
            piece->x = x;
            piece->y = y;
            screen.AddClip(shadow);
            screen.AddClip(piece);
            pairs.push_back({piece, shadow});
        }
        screen.SortClipsByDepth();
        screen.ShowModal(nullptr);
    }

    void Tick() {
        for (int i = 0; i < flying; ++i) {
            auto& [piece, shadow] = pairs[i];
            if (!piece->path.empty())
                continue;
            const double x = std::uniform_real_distribution<double>(0, 560)(random);
            const double y = std::uniform_real_distribution<double>(-40, 560)(random);
            const double speed = std::uniform_real_distribution<double>(3, 9)(random);
            piece->AppendPath({{x, y, 0, 0, speed}}, false);
            shadow->AppendPath({{x + 4, y + 4, 0, 0, speed}}, false);
        }
        screen.Tick(30);
    }

private:
    std::mt19937 random;
    platform::HeadlessPlatform fake;
    OWindow window;
    OEngine screen{&window, 0, 0, 800, 600};
    std::vector<std::pair<OClip*, OClip*>> pairs;
    int flying;
};

// Arguments: whether the changed rectangles are presented (1, as in the
// game; 0 for the screen's own work only), and how many pieces fly with their
// shadows (121: the whole board; 3: a few pieces over a board at rest).
void BM_DirtyTick(benchmark::State& state) {
    FlyingBoard board(state.range(0) != 0, static_cast<int>(state.range(1)));
    for (int warmUp = 0; warmUp < 10; ++warmUp)
        board.Tick();
    for (auto _ : state)
        board.Tick();
}
BENCHMARK(BM_DirtyTick)
    ->ArgNames({"present", "flying"})
    ->Args({1, kBoardSide* kBoardSide})
    ->Args({0, kBoardSide* kBoardSide})
    ->Args({1, 3})
    ->Unit(benchmark::kMicrosecond);

} // namespace
