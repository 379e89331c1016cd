/*
 * Paints the dialog panels and the game screen's background, and wraps each as a clip holding a
 * single still frame. The panel number selects a size and a painter; the painter draws on a fresh
 * canvas, which is then converted to an opaque image. Painters work in fixed coordinates matched
 * to the size chosen beside them, so a size and its painter have to change together. Within a
 * painter the order is back to front: background first, then wells, lettering and pictures.
 */
#include "PanelArt.h"

#include "Canvas.h"
#include "Fail.h"
#include "Look.h"
#include "game/GameScreenLayout.h"

#include <cmath>
#include <functional>
#include <string>

namespace datagen {
namespace {

using look::Label;

ArtClip OpaquePanel(const std::string& path, int width, int height,
                    const std::function<void(const Canvas&)>& paint) {
    // The painter runs exactly once and before this function returns, so a painter may hold
    // references to the caller's arguments.
    Canvas canvas(width, height);
    paint(canvas);
    ArtClip clip;
    clip.path = path;
    ArtFrame frame;
    frame.image = clip.AddImage(canvas.ToOpaque());
    frame.action = kStop;
    clip.blocks.push_back({frame});
    return clip;
}

// A yes/no panel: the question in up to two lines above the buttons.
std::function<void(const Canvas&)> Question(const std::string& first, const std::string& second) {
    // Captures copies of both strings, because the returned painter runs after the arguments of
    // Question may be gone.
    return [=](const Canvas& canvas) {
        look::PanelBackground(canvas);
        const double x = canvas.width() / 2.0;
        // An empty second line selects the larger, single-line layout centred at y 52; otherwise
        // the lines are centred at 38 and 68.
        if (second.empty()) {
            canvas.EmbossedText(first, x, 52, 20, FontStyle::SansBold, look::kGold);
        } else {
            canvas.EmbossedText(first, x, 38, 19, FontStyle::SansBold, look::kGold);
            canvas.EmbossedText(second, x, 68, 15, FontStyle::SansBold, look::kMint);
        }
    };
}

void HelpPanel(const Canvas& canvas) {
    look::PanelBackground(canvas);
    look::PanelTitle(canvas, "How to play");
    // The text box of the help screen spans (30, 50) to (467, 427).
    look::Well(canvas, 26, 46, 445, 385, Colour::Rgb(look::kHelpTextBack));
}

// Paints only the fixed lettering and the empty well. Label takes the vertical centre of the text,
// so labels of different sizes line up when they share a y, as "Difficulty" and "Novice" do at 69.
void OptionsPanel(const Canvas& canvas) {
    look::PanelBackground(canvas);
    look::PanelTitle(canvas, "Options");
    Label(canvas, "Difficulty", 14, 69, 13);
    Label(canvas, "Novice", 114, 69, 15);
    Label(canvas, "Expert", 114, 109, 15);
    Label(canvas, "Master", 114, 144, 15);
    Label(canvas, "Speed", 14, 179, 15);
    Label(canvas, "Sound", 42, 215, 15);
    Label(canvas, "Music", 42, 247, 15);
    // The shift of 8 centres the heading over the well below: 360 / 2 - 8 = 172, and the well
    // spans x 16 to 328.
    canvas.EmbossedText("Pieces (click to change)", canvas.width() / 2.0 - 8, 278, 14,
                        FontStyle::SansBold, look::kGold);
    look::Well(canvas, 16, 288, 312, 110, Colour::Rgb(0x041810));
    Label(canvas, "Autosave", 130, 427, 15);
}

void TopTenPanel(const Canvas& canvas) {
    look::PanelBackground(canvas);
    look::PanelTitle(canvas, "Top 10", 22);
    Label(canvas, "Name", 22, 50, 13);
    // Right alignment makes 292 the right edge of the word instead of its left.
    Label(canvas, "Score", 292, 50, 13, Align::Right);
    // Rows stand at (20, 65 + 28 i), 26 high.
    look::Well(canvas, 12, 60, 296, 288, Colour::Rgb(look::kTopTenBack));
}

void GameOverPanel(const Canvas& canvas) {
    look::PanelBackground(canvas);
    cairo_t* cr = canvas.cr();
    // A soft light behind the score.
    cairo_pattern_t* glow = cairo_pattern_create_radial(176, 140, 0, 176, 140, 150);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.3, 0.16);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // PanelBackground has already drawn this frame, but the glow reaches up to y = 140 - 150 = -10
    // and so tints the top edge; drawing the frame again puts it back on top.
    look::CarvedFrame(canvas, 0, 0, canvas.width(), canvas.height(), 10);
}

void SparePanel(const Canvas& canvas) {
    look::PanelBackground(canvas);
}

// The four kinds, drawn as small boards with their move around the centre
// (cx, cy), and named below.
void KindPictogram(const Canvas& canvas, const PieceGallery& gallery, int kind, double cx,
                   double cy) {
    // The square and hexagon helpers only add outlines to the current path, and cells() strokes
    // them all together. It therefore has to run after the last outline and before the pieces,
    // which would otherwise lie under the lines.
    cairo_t* cr = canvas.cr();
    const double s = 0.5; // piece scale
    // The drawn width of a piece: 44 units at half scale, so 22. The cell sizes, offsets and arrow
    // radii below derive from it.
    const double p = 44 * s;
    auto piece = [&](int n, double x, double y) {
        // Draw is given the top left corner, so half the size is taken off to centre the piece on
        // (x, y). An index beyond the gallery throws from at().
        canvas.Draw(*gallery.pieces.at(static_cast<std::size_t>(n)), x - p / 2, y - p / 2, s);
    };
    auto square = [&](double x, double y) {
        // The side is p + 3 = 25, twice the h defined below, so squares centred h either side of a
        // point share an edge.
        cairo_rectangle(cr, x - p / 2 - 1.5, y - p / 2 - 1.5, p + 3, p + 3);
    };
    auto hexagon = [&](double x, double y) {
        // The first corner lies at angle 0, directly to the right, which gives the hexagon a flat
        // top and bottom.
        const double r = p * 0.62;
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI / 3 * i;
            if (i == 0)
                cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
            else
                cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
        cairo_close_path(cr);
    };
    auto cells = [&]() {
        canvas.SetColour(look::kGlow.WithAlpha(0.55));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
    // Draws an arc from one angle to the other with an arrowhead at its end. Angles grow clockwise
    // on screen because y points down, so the range from pi to 2 pi passes over the top from left
    // to right.
    auto arrow = [&](double ax, double ay, double r, double from, double to) {
        // cairo_arc draws a line from any current point to its start; a fresh path prevents that.
        cairo_new_path(cr);
        cairo_arc(cr, ax, ay, r, from, to);
        canvas.SetColour(look::kGold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        const double hx = ax + r * std::cos(to), hy = ay + r * std::sin(to);
        // A quarter turn past the end angle is the direction of travel there. The tip lies 5 units
        // ahead along it, and the two back corners 2.3 radians to either side.
        const double t = to + M_PI / 2;
        cairo_move_to(cr, hx + 5 * std::cos(t), hy + 5 * std::sin(t));
        cairo_line_to(cr, hx + 5 * std::cos(t - 2.3), hy + 5 * std::sin(t - 2.3));
        cairo_line_to(cr, hx + 5 * std::cos(t + 2.3), hy + 5 * std::sin(t + 2.3));
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    const double h = p / 2 + 1.5; // half a square cell
    switch (kind) {
    case 0: // square board, swap
        square(cx - h, cy);
        square(cx + h, cy);
        cells();
        piece(24, cx - h, cy);
        piece(17, cx + h, cy);
        arrow(cx, cy - 4, p * 0.8, M_PI * 1.18, M_PI * 1.82);
        break;
    case 1: // hexagonal board, swap
        // Flat-topped hexagons meet across slanted sides, so the neighbour sits to the lower right
        // and not level with the first.
        hexagon(cx - p * 0.5, cy - p * 0.3);
        hexagon(cx + p * 0.5, cy + p * 0.3);
        cells();
        piece(19, cx - p * 0.5, cy - p * 0.3);
        piece(30, cx + p * 0.5, cy + p * 0.3);
        arrow(cx, cy - 6, p * 0.85, M_PI * 1.1, M_PI * 1.8);
        break;
    case 2: // square board, turn
        // The remainder picks the column and the quotient the row: i = 2 gives the lower left
        // cell.
        for (int i = 0; i < 4; ++i)
            square(cx + (i % 2 ? h : -h), cy + (i / 2 ? h : -h));
        cells();
        piece(4, cx - h, cy - h);
        piece(7, cx + h, cy - h);
        piece(14, cx - h, cy + h);
        piece(20, cx + h, cy + h);
        // The negative angles keep the start below the end while the arc sweeps from the left over
        // the top.
        arrow(cx, cy, p * 1.25, -M_PI * 0.92, -M_PI * 0.4);
        break;
    default: // hexagonal board, turn
        // One cell above two, with the three centres almost equally far apart, about 22.9 units,
        // so the turn has a common middle at (cx, cy).
        hexagon(cx, cy - p * 0.55);
        hexagon(cx - p * 0.52, cy + p * 0.35);
        hexagon(cx + p * 0.52, cy + p * 0.35);
        cells();
        piece(3, cx, cy - p * 0.55);
        piece(24, cx - p * 0.52, cy + p * 0.35);
        piece(19, cx + p * 0.52, cy + p * 0.35);
        arrow(cx, cy, p * 1.3, -M_PI * 0.95, -M_PI * 0.45);
        break;
    }
}

// Paints the whole 800 by 600 screen in absolute coordinates, from the full backdrop to the play
// area, the kind strip and the side panel.
void GameBackground(const Canvas& canvas, const PieceGallery& gallery) {
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 800, 600);
    canvas.VerticalGradient(0, 600, Colour::Rgb(0x0B2419), Colour::Rgb(0x04120C));
    cairo_fill(cr);

    // The top strip the window is dragged by.
    cairo_rectangle(cr, 0, 0, 800, 11);
    canvas.VerticalGradient(0, 11, Colour::Rgb(0x164A32), Colour::Rgb(0x082217));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 10.5, 800, 1);
    canvas.SetColour(look::kGlow.WithAlpha(0.6));
    cairo_fill(cr);

    // The play area: a calm tray over a faint valley.
    canvas.RoundedRect(63, 14, 579, 583, 12);
    canvas.VerticalGradient(14, 597, Colour::Rgb(0x102C2A), Colour::Rgb(0x081A18));
    cairo_fill(cr);
    // The hills run past the tray on both sides, so the clip trims them to its rounded corners.
    // Without the matching restore, everything painted later would be cut to the tray as well.
    cairo_save(cr);
    canvas.RoundedRect(63, 14, 579, 583, 12);
    cairo_clip(cr);
    const Colour hills[] = {Colour::Rgb(0x0E2A26), Colour::Rgb(0x0B2320)};
    // The second layer sits 30 units lower, has longer waves and is painted over the first, which
    // puts it in front.
    for (int layer = 0; layer < 2; ++layer) {
        cairo_move_to(cr, 60, 600);
        for (int x = 60; x <= 645; x += 5) {
            const double y =
                520 + layer * 30 - 28 * std::sin((x - 60) / (140.0 + 60 * layer) + layer * 2.1);
            cairo_line_to(cr, x, y);
        }
        // Running down to the bottom corners turns the wave line into a closed area that can be
        // filled.
        cairo_line_to(cr, 645, 600);
        cairo_close_path(cr);
        canvas.SetColour(hills[layer]);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    canvas.RoundedRect(63.5, 14.5, 578, 582, 12);
    canvas.SetColour(look::kEdgeDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    canvas.RoundedRect(65.5, 16.5, 574, 578, 10);
    canvas.SetColour(look::kGlow.WithAlpha(0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // The kind strip: four pictograms with their selector boxes below.
    cairo_rectangle(cr, 2, 14, 56, 583);
    canvas.VerticalGradient(14, 597, look::kPanelTop, look::kPanelBottom);
    cairo_fill(cr);
    look::CarvedFrame(canvas, 2, 14, 56, 583, 8);
    // Each pictogram stands in its click zone, its name above the selector
    // box (at y 100, 240, 400 and 540).
    const double centres[] = {58, 192, 344, 492};
    const double names[] = {89, 228, 387, 528};
    const char* const moves[] = {"Swap", "Swap", "Turn", "Turn"};
    // The x of 30 is the middle of the strip, which spans 2 to 58.
    for (int kind = 0; kind < 4; ++kind) {
        KindPictogram(canvas, gallery, kind, 30, centres[kind]);
        canvas.EmbossedText(moves[kind], 30, names[kind], 11, FontStyle::SansBold, look::kMint);
        // The divider lies 62 units above a pictogram's centre, at y 130, 282 and 430. The first
        // kind has nothing above it to be divided from.
        if (kind > 0) {
            cairo_rectangle(cr, 8, centres[kind] - 62, 44, 1);
            canvas.SetColour(look::kGlow.WithAlpha(0.3));
            cairo_fill(cr);
        }
    }

    // The side panel.
    cairo_rectangle(cr, 647, 14, 151, 583);
    canvas.VerticalGradient(14, 597, look::kPanelTop, look::kPanelBottom);
    cairo_fill(cr);
    // The fill starts at y 14 but the frame at 44, leaving the top 30 units of the panel outside
    // the frame; both end at 597.
    look::CarvedFrame(canvas, 647, 44, 151, 553, 10);
    Label(canvas, "Collect", 722, 296, 15, Align::Center);
    look::Well(canvas, 672, 325, 52, 36, Colour::Rgb(0x03100A));
    // A disc one unit larger goes down first and remains as a dark rim around the second.
    cairo_arc(cr, 756, 336, 29, 0, 2 * M_PI);
    canvas.SetColour(look::kEdgeDark);
    cairo_fill(cr);
    cairo_arc(cr, 756, 336, 28, 0, 2 * M_PI);
    canvas.SetColour(Colour::Rgb(0x0A2A1E));
    cairo_fill_preserve(cr);
    canvas.SetColour(look::kGold.WithAlpha(0.5));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Label(canvas, "Moves", 725, 381, 15, Align::Center);
    look::Well(canvas, 684, 394, 82, 36, Colour::Rgb(0x03100A));
    Label(canvas, "Score", 726, 446, 15, Align::Center);
    // The well around the score display's six digits.
    look::Well(canvas, layout::kScoreX - 6, layout::kScoreY - 5, 130, 40, Colour::Rgb(0x03100A));
}

} // namespace

// Picks the size and painter for a panel number; 3 and 8 share the plain spare, and a number
// outside 0 to 9 goes to Fail.
ArtClip MakePanelClip(int number, const PieceGallery& gallery) {
    const std::string path = "clp/jp" + std::to_string(number) + ".clp";
    switch (number) {
    case 0:
        return OpaquePanel(path, 480, 500, HelpPanel);
    case 1:
        return OpaquePanel(path, 360, 500, OptionsPanel);
    case 2:
        return OpaquePanel(path, 320, 400, TopTenPanel);
    case 3:
    case 8:
        return OpaquePanel(path, 40, 40, SparePanel);
    case 4:
        return OpaquePanel(path, 300, 150,
                           Question("Clear the high scores", "of this game and difficulty?"));
    case 5:
        return OpaquePanel(path, 300, 150, Question("Quit the game?", ""));
    case 6:
        return OpaquePanel(path, 347, 300, GameOverPanel);
    case 7:
        return OpaquePanel(path, 300, 150,
                           Question("Start a new game?", "The current game will be lost."));
    case 9:
        // Capturing the gallery by reference works because OpaquePanel calls the painter before it
        // returns.
        return OpaquePanel(path, 800, 600,
                           [&](const Canvas& canvas) { GameBackground(canvas, gallery); });
    default:
        Fail("there is no panel " + std::to_string(number));
    }
}

} // namespace datagen
