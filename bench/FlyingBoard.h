#pragma once

// A board of pieces with their shadows on a screen, the way the game's
// boards put them there: keyed roundish pictures over a background, the
// first `flying` pieces flying along paths to random places as matched
// pieces do, the others at rest. Shared by the benchmarks that move it.

#include "framework/image/OBitmap.h"
#include "framework/screen/OClip.h"
#include "framework/screen/OEngine.h"

#include <random>
#include <utility>
#include <vector>

namespace bench {

constexpr int kBoardSide = 11;

inline OBitmap* MakeImage(int width, int height, int color, int keyColor) {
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

struct BoardLayout {
    int left;
    int top;
    int cell;  // distance between neighbouring pieces
    int piece; // picture size
};

class FlyingBoard {
public:
    // Puts the background and the pieces on the screen, in drawing order.
    FlyingBoard(OEngine& screen, const BoardLayout& layout, int flying)
        : random_(2024), flying_(flying) {
        auto* background = new OClip();
        background->AddFrame(MakeImage(585, 600, 0x304050, -1));
        background->depth = 100;
        screen.AddClip(background);
        for (int cell = 0; cell < kBoardSide * kBoardSide; ++cell) {
            const double x = layout.left + (cell % kBoardSide) * layout.cell;
            const double y = layout.top + (cell / kBoardSide) * layout.cell;
            auto* shadow = new OClip();
            OBitmap* shade = MakeImage(layout.piece, layout.piece, 0x000000, 0xFF00FF);
            shade->alphaLevel = 128;
            shadow->AddFrame(shade);
            shadow->x = x + 4;
            shadow->y = y + 4;
            shadow->depth = 1;
            auto* piece = new OClip();
            for (int frame = 0; frame < 4; ++frame)
                piece->AddFrame(
                    MakeImage(layout.piece, layout.piece, 0x202020 * (cell % 7) + frame, 0xFF00FF));
            piece->frameDelay = 60;
            // Pieces at rest do not animate.
            piece->stopped = cell >= flying;
            piece->x = x;
            piece->y = y;
            screen.AddClip(shadow);
            screen.AddClip(piece);
            pairs_.push_back({piece, shadow});
        }
        screen.SortClipsByDepth();
    }

    // Sends every flying piece that has arrived somewhere new.
    void Launch() {
        for (int i = 0; i < flying_; ++i) {
            auto& [piece, shadow] = pairs_[static_cast<std::size_t>(i)];
            if (!piece->path.empty())
                continue;
            const double x = std::uniform_real_distribution<double>(0, 560)(random_);
            const double y = std::uniform_real_distribution<double>(-40, 560)(random_);
            const double speed = std::uniform_real_distribution<double>(3, 9)(random_);
            piece->AppendPath({{x, y, 0, 0, speed}}, false);
            shadow->AppendPath({{x + 4, y + 4, 0, 0, speed}}, false);
        }
    }

private:
    std::mt19937 random_;
    int flying_;
    std::vector<std::pair<OClip*, OClip*>> pairs_;
};

} // namespace bench
