/*
 * Composes PNG sheets from finished clips. The contact sheet lays each clip out as a card and
 * walks the list twice, first without a canvas to learn the height, then to draw. Beneath the
 * cards it adds mock-ups of the game screen and the options dialog, made from a copy of the clips
 * whose digit frames are reordered. The showcase is a separate picture of fixed size with pieces
 * and buttons. The mock-ups and the showcase look clips up by path and leave out one that is not
 * found.
 */
#include "ContactSheet.h"

#include "Canvas.h"
#include "Fail.h"
#include "game/GameScreenLayout.h"

#include <algorithm>
#include <map>

namespace datagen {
namespace {

constexpr int kSheetWidth = 1600;
constexpr int kMargin = 12;
constexpr std::uint32_t kBackdrop = 0x33403C;

struct CardSize {
    int width;
    int height;
};

// A card is one clip: its path above its frames, the states one after the
// other in a row, a red bar under every frame that stops.
CardSize MeasureCard(const ArtClip& clip) {
    int width = 0;
    int height = 0;
    for (const auto& block : clip.blocks) {
        for (const ArtFrame& frame : block) {
            const ArtImage& image = clip.images.at(static_cast<std::size_t>(frame.image));
            // The gaps of 3 after a frame and 8 after a state must match the steps in DrawCard, or
            // cards would overlap their neighbours.
            width += image.width + 3;
            height = std::max(height, image.height);
        }
        width += 8;
    }
    // Two frames of 46 in one state need 2 * 49 + 8 = 106, which is widened to 150 to give the
    // path above them room. The extra 26 in height holds that path and the red bar, which ends 22
    // below the image height.
    return {std::max(width, 150), height + 26};
}

void DrawCard(const Canvas& sheet, const ArtClip& clip, int left, int top) {
    sheet.Text(clip.path, left, top + 8, 12, FontStyle::SansBold, Colour::Rgb(0xE8F0E0),
               Align::Left);
    int x = left;
    for (const auto& block : clip.blocks) {
        for (const ArtFrame& frame : block) {
            const ArtImage& image = clip.images.at(static_cast<std::size_t>(frame.image));
            const int w = image.width;
            const int h = image.height;
            sheet.Draw(image, x + frame.offsetX, top + 18 + frame.offsetY);
            if (frame.action == kStop) {
                // The bar starts at x without the frame's offset, so it marks the frame's slot in
                // the row even when the picture is shifted.
                cairo_rectangle(sheet.cr(), x, top + 20 + h, w, 2);
                sheet.SetColour(Colour::Rgb(0xFF5050));
                cairo_fill(sheet.cr());
            }
            x += w + 3;
        }
        x += 8;
    }
}

// Flows the cards left to right; returns the height used. Draws only when
// a canvas is given, so the same walk first measures the sheet.
int Layout(const std::vector<ArtClip>& clips, const Canvas* sheet) {
    int x = kMargin;
    int y = kMargin;
    int rowHeight = 0;
    for (const ArtClip& clip : clips) {
        const CardSize card = MeasureCard(clip);
        // The second condition keeps a card that is wider than the sheet from leaving an empty row
        // behind when it already stands at the left margin. With the limit at 1588, a card of 150
        // at x 1450 would end at 1600 and moves to the next row.
        if (x + card.width > kSheetWidth - kMargin && x > kMargin) {
            x = kMargin;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        if (sheet)
            DrawCard(*sheet, clip, x, y);
        x += card.width + 16;
        rowHeight = std::max(rowHeight, card.height);
    }
    // The last row is never closed by a wrap, so its height is added here. An empty list gives
    // just the two margins, 24.
    return y + rowHeight + kMargin;
}

void WritePng(const Canvas& canvas, const std::string& path) {
    // Pending drawing must reach the surface before it is written out.
    cairo_surface_flush(canvas.surface());
    if (cairo_surface_write_to_png(canvas.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        Fail("cannot write " + path);
}

// The pointer leads into the given vector and holds only as long as that vector is not changed.
// Null means no clip has this path.
const ArtClip* Find(const std::vector<ArtClip>& clips, const std::string& path) {
    for (const ArtClip& clip : clips) {
        if (clip.path == path)
            return &clip;
    }
    return nullptr;
}

} // namespace

// The game screen put together as the layouts place its parts, with a
// square board of level 1, so the look can be judged as a player sees it.
void DrawGameScreen(const Canvas& sheet, const std::vector<ArtClip>& clips, int left, int top) {
    auto first = [&](const std::string& path, int state) -> const ArtImage* {
        const ArtClip* clip = Find(clips, path);
        if (!clip || clip->blocks.empty())
            return nullptr;
        // A state past the end falls back to the last one, so a clip with fewer states than asked
        // for still shows something.
        const auto& block = clip->blocks.at(std::min<std::size_t>(state, clip->blocks.size() - 1));
        // This takes the first frame of the state, which is why the digit clips must pass through
        // SettleDigits beforehand.
        return &clip->images.at(static_cast<std::size_t>(block.at(0).image));
    };
    auto place = [&](const std::string& path, int x, int y, int state = 0) {
        if (const ArtImage* image = first(path, state))
            sheet.Draw(*image, left + x, top + y);
    };
    sheet.Text("The game screen as the layouts place its parts", left, top - 10, 13,
               FontStyle::SansBold, Colour::Rgb(0xE8F0E0), Align::Left);
    place("clp/jp" + std::to_string(layout::kBackgroundPanelClip) + ".clp", 0, 0);
    for (const layout::PanelButton& b : layout::kPanelButtons)
        place("clp/but" + std::to_string(b.buttonClip) + ".clp", b.x, b.y,
              b.action == layout::PanelAction::Start ? 2 : 0);
    place("clp/bg" + std::to_string(layout::kIndicatorPictureClip) + ".clp", layout::kIndicatorX,
          layout::kIndicatorY);
    const std::string selector = "clp/but" + std::to_string(layout::kSelectorButtonClip) + ".clp";
    for (int kind = 0; kind < 4; ++kind)
        place(selector, layout::kSelectorX, layout::kSelectorY[kind], kind == 0 ? 1 : 0);
    // A 10 x 10 board at (122, 70) in cells of 46 with the default pictures.
    const int skins[] = {24, 17, 19, 30, 4, 7};
    // A fixed seed and plain 32-bit arithmetic give the same board on each run, so two sheets can
    // be compared. The first step gives 3429651764; its upper half 52332 leaves 0 modulo 6, so the
    // first cell shows skin 24.
    std::uint32_t seed = 7;
    for (int cell = 0; cell < 100; ++cell) {
        seed = seed * 1103515245u + 12345u;
        char name[32];
        const int colour = static_cast<int>((seed >> 16) % 6);
        std::snprintf(name, sizeof name, "clp/set01/%03d.clp",
                      (seed >> 8) % 40 == 0 ? 0 : skins[colour]);
        // Cell 37 stands in column 7 of row 3, at x 122 + 322 = 444 and y 70 + 138 = 208.
        const int x = 122 + (cell % 10) * 46;
        const int y = 70 + (cell / 10) * 46;
        // Drawn before the piece so that it lies underneath.
        place("clp/set02/002.clp", x, y);
        place(name, x, y);
    }
    place("clp/set02/001.clp", 690, 520);
    place("clp/set02/002.clp", 731, 311);
    place("clp/set01/030.clp", 731, 311);
    for (int i = 0; i < 2; ++i)
        place("clp/set02/003.clp", 676 + i * 25, 329, i == 0 ? 0 : 7);
    const int moves[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
        place("clp/set02/003.clp", 690 + i * 25, 398, moves[i]);
    // The values serve as state numbers, one state per position, as with the moves above.
    const int score[layout::kScoreDigits] = {0, 0, 1, 5, 4, 0};
    const ArtImage* digit = first("clp/num.clp", 0);
    // The digits are spaced by the width of the picture itself. Without the clip the width counts
    // as 0, and place then draws nothing anyway.
    const int digitStep = (digit ? digit->width : 0) + layout::kScoreDigitGap;
    for (int i = 0; i < layout::kScoreDigits; ++i)
        place("clp/num.clp", layout::kScoreX + i * digitStep, layout::kScoreY, score[i]);
}

// The options dialog put together as its layout places its parts: labels
// painted on the panel must sit beside the controls they name.
void DrawOptionsDialog(const Canvas& sheet, const std::vector<ArtClip>& clips, int left, int top) {
    auto place = [&](const std::string& path, int x, int y, int state = 0) {
        const ArtClip* clip = Find(clips, path);
        if (!clip || clip->blocks.empty())
            return;
        const auto& block = clip->blocks.at(std::min<std::size_t>(state, clip->blocks.size() - 1));
        sheet.Draw(clip->images.at(static_cast<std::size_t>(block.at(0).image)), left + x, top + y);
    };
    const ArtClip* panel = Find(clips, "clp/jp1.clp");
    // The positions of the lower buttons depend on the panel's size, so without the panel nothing
    // is drawn.
    if (!panel)
        return;
    const int w = panel->images.front().width + 5;
    const int h = panel->images.front().height + 5;
    place("clp/jp1.clp", 0, 0);
    // The buttons hang from the panel's lower corners: 32 is their height and 15 the gap below, 80
    // their width and 40 the gap to the side. With w at 305 the right one starts at 185.
    place("clp/but12.clp", 40, h - 32 - 15);
    place("clp/but13.clp", w - 80 - 40, h - 32 - 15);
    const int difficulty[] = {55, 95, 130};
    for (int i = 0; i < 3; ++i)
        place("clp/but24.clp", 80, difficulty[i], i == 1 ? 1 : 0);
    for (int i = 0; i < 5; ++i) {
        // State 1 of a check box is lit, state 0 dark. The three rows therefore show levels of
        // four, three and four out of five.
        place("clp/but25.clp", 130 + i * 34, 167, i <= 3 ? 1 : 0);
        place("clp/but7.clp", 130 + i * 34, 203, i <= 2 ? 1 : 0);
        place("clp/but7.clp", 130 + i * 34, 235, i <= 3 ? 1 : 0);
    }
    place("clp/but7.clp", 12, 203, 1);
    place("clp/but7.clp", 12, 235, 1);
    place("clp/but7.clp", 100, 415, 0);
    const int previews[][2] = {{30, 300}, {90, 300},  {150, 300}, {210, 300}, {270, 300},
                               {50, 350}, {110, 350}, {170, 350}, {230, 350}};
    const int skins[] = {24, 17, 19, 30, 4, 7, 14, 20, 3};
    for (int i = 0; i < 9; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "clp/set01/%03d.clp", skins[i]);
        place("clp/set02/002.clp", previews[i][0] - 3, previews[i][1] - 6);
        place(name, previews[i][0], previews[i][1] - 3);
    }
}

// The settled frame of a digit state is its last one.
void SettleDigits(std::vector<ArtClip>& clips) {
    for (ArtClip& clip : clips) {
        if (clip.path != "clp/num.clp" && clip.path != "clp/set02/003.clp")
            continue;
        for (auto& block : clip.blocks)
            std::rotate(block.begin(), block.end() - 1, block.end());
    }
}

void WriteContactSheet(const std::vector<ArtClip>& clips, const std::string& path) {
    constexpr int kScreenBand = 640;
    const int height = Layout(clips, nullptr);
    Canvas sheet(kSheetWidth, height + kScreenBand);
    sheet.Fill(Colour::Rgb(kBackdrop));
    // Has to get the same clips as the measuring call, or the height would not fit. The cards are
    // drawn before the digits are reordered and so show the frames in their true order.
    Layout(clips, &sheet);
    std::vector<ArtClip> settled = clips;
    SettleDigits(settled);
    DrawGameScreen(sheet, settled, kMargin, height + 24);
    DrawOptionsDialog(sheet, settled, kMargin + 840, height + 24);
    WritePng(sheet, path);
}

void WriteShowcase(const std::vector<ArtClip>& clips, const std::string& path) {
    constexpr int kCell = 50;
    constexpr int kColumns = 20;
    Canvas sheet(kColumns * kCell + 2 * kMargin, 520);
    sheet.Fill(Colour::Rgb(0x10241F));
    int y = kMargin;
    const ArtClip* shadow = Find(clips, "clp/set02/002.clp");
    for (int n = 0; n < 40; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "clp/set01/%03d.clp", n);
        const ArtClip* piece = Find(clips, name);
        if (!piece)
            continue;
        const int x = kMargin + (n % kColumns) * kCell;
        // Piece 23 goes to column 3 of the second row, at (162, 62). A missing piece leaves its
        // place empty and the others do not move up.
        const int top = y + (n / kColumns) * kCell;
        if (shadow)
            sheet.Draw(shadow->images[0], x, top);
        sheet.Draw(piece->images[0], x, top);
    }
    y += 2 * kCell + 10;
    for (const char* turning : {"clp/set01/000.clp", "clp/set01/024.clp", "clp/set01/019.clp"}) {
        const ArtClip* piece = Find(clips, turning);
        if (!piece)
            continue;
        for (std::size_t f = 0; f < piece->images.size(); ++f) {
            const int x = kMargin + static_cast<int>(f) * kCell;
            // The shadow's frames start over when the piece has more frames than the shadow.
            if (shadow)
                sheet.Draw(shadow->images[f % shadow->images.size()], x, y);
            sheet.Draw(piece->images[f], x, y);
        }
        y += kCell;
    }
    y += 10;
    int x = kMargin;
    int rowHeight = 0;
    for (int b : {0, 6, 21, 1, 2, 12, 13, 22, 14, 18, 20, 3, 23, 17, 4, 16, 7, 24, 25}) {
        const ArtClip* button = Find(clips, "clp/but" + std::to_string(b) + ".clp");
        if (!button)
            continue;
        const ArtImage& image = button->images[0];
        // The whole button must fit in the row, so its states are never split. Button 0 takes 3 *
        // 94 = 282 and button 6 takes 360, which leaves x at 682; button 21 needs 336, would end
        // at 1018 beyond the limit of 1012, and starts a new row.
        const int span = static_cast<int>(button->blocks.size()) * (image.width + 4);
        if (x + span > sheet.width() - kMargin) {
            x = kMargin;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        for (const auto& state : button->blocks) {
            sheet.Draw(button->images.at(static_cast<std::size_t>(state.at(0).image)), x, y);
            x += image.width + 4;
        }
        x += 14;
        rowHeight = std::max(rowHeight, image.height);
    }
    WritePng(sheet, path);
}

} // namespace datagen
