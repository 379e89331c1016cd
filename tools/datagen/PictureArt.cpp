/*
 * Builds the small caption pictures and the intro scene as clips of still frames. Captions come
 * from factories that return painters; a clip is given a list of painters, runs them on separate
 * canvases of one size and stores the results as frames in list order. The intro is painted on a
 * single canvas instead, layer upon layer, and its finished pixels are then corrected before they
 * enter the clip. It needs a gallery whose pieces and shadow are already filled in.
 */
#include "PictureArt.h"

#include "Canvas.h"
#include "Fail.h"
#include "Look.h"

#include <cmath>
#include <functional>
#include <string>

namespace datagen {
namespace {

// A picture clip whose frames each hold still, so a frame chosen by the
// game stays chosen.
ArtClip StillFrames(const std::string& path, int width, int height,
                    const std::vector<std::function<void(const Canvas&)>>& painters) {
    ArtClip clip;
    clip.path = path;
    std::vector<ArtFrame> frames;
    // A frame's index is its painter's position in the list, so reordering the painters changes
    // which picture an index selects.
    for (const auto& paint : painters) {
        Canvas canvas(width, height);
        paint(canvas);
        ArtFrame frame;
        frame.image = clip.AddImage(canvas.ToMasked(0x06180F));
        frame.action = kStop;
        frames.push_back(frame);
    }
    clip.blocks.push_back(std::move(frames));
    return clip;
}

// The text and colour are captured by value, since the painter runs after this call has returned.
std::function<void(const Canvas&)> Title(const std::string& text, double size, const Colour& ink) {
    return [=](const Canvas& canvas) {
        canvas.EmbossedText(text, canvas.width() / 2.0, canvas.height() / 2.0, size,
                            FontStyle::SansBold, ink);
    };
}

// A caption on a soft dark plate, readable over the moving board.
std::function<void(const Canvas&)> Plate(const std::string& text, double size, const Colour& ink) {
    return [=](const Canvas& canvas) {
        // The radius is half the plate's height, so the ends are half circles: a canvas 40 high
        // gets a plate 32 high with radius 16.
        canvas.RoundedRect(1, 4, canvas.width() - 2, canvas.height() - 8,
                           (canvas.height() - 8) / 2.0);
        canvas.SetColour(Colour::Rgb(0x031009, 0.78));
        // Keeps the path so that the same outline can be stroked below.
        cairo_fill_preserve(canvas.cr());
        canvas.SetColour(look::kGlow.WithAlpha(0.6));
        cairo_set_line_width(canvas.cr(), 1.2);
        cairo_stroke(canvas.cr());
        canvas.EmbossedText(text, canvas.width() / 2.0, canvas.height() / 2.0, size,
                            FontStyle::SansBold, ink);
    };
}

std::function<void(const Canvas&)> Badge(const std::string& text, const Colour& gem) {
    return [=](const Canvas& canvas) {
        cairo_t* cr = canvas.cr();
        canvas.RoundedRect(0.5, 0.5, canvas.width() - 1, canvas.height() - 1, 8);
        canvas.VerticalGradient(0, canvas.height(), Colour::Rgb(0x12402A), Colour::Rgb(0x061A10));
        cairo_fill_preserve(cr);
        canvas.SetColour(look::kGold.WithAlpha(0.8));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_arc(cr, 16, canvas.height() / 2.0, 6, 0, 2 * M_PI);
        canvas.SetColour(gem);
        cairo_fill_preserve(cr);
        canvas.SetColour({1, 1, 1, 0.6});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // The text moves 8 units right of centre to make room for the gem, which spans x 10 to 22.
        canvas.EmbossedText(text, canvas.width() / 2.0 + 8, canvas.height() / 2.0, 16,
                            FontStyle::SansBold, look::kMint);
    };
}

// Four curves join the middles of the canvas edges. Both control points of each lie at the centre,
// which pulls the sides inward into a four-pointed star. The one centre value serves both axes, so
// the canvas has to be square.
void Sparkle(const Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double c = canvas.width() / 2.0;
    cairo_move_to(cr, c, 0);
    cairo_curve_to(cr, c, c, c, c, canvas.width(), c);
    cairo_curve_to(cr, c, c, c, c, c, canvas.height());
    cairo_curve_to(cr, c, c, c, c, 0, c);
    cairo_curve_to(cr, c, c, c, c, c, 0);
    canvas.SetColour(look::kGold);
    cairo_fill(cr);
}

// Night sky, stars and the layered hills of the valley.
void PaintValley(const Canvas& canvas, double horizon) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    cairo_rectangle(cr, 0, 0, w, h);
    canvas.VerticalGradient(0, horizon, Colour::Rgb(0x050B1E), Colour::Rgb(0x0E4A48));
    cairo_fill(cr);
    // The fixed seed yields the same stars on every run, and so the same picture.
    std::uint32_t seed = 4242;
    auto next = [&]() {
        // The unsigned arithmetic wraps at 32 bits by definition. The low 8 bits are discarded
        // because they repeat after short cycles in a generator of this type.
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 90; ++i) {
        // Each star takes four values in the order x, y, radius, alpha. Separate statements fix
        // that order; another draw in between would alter all the stars after it.
        const double x = next() * w;
        const double y = next() * horizon * 0.85;
        const double r = 0.4 + next() * 1.1;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        canvas.SetColour({1, 1, 0.9, 0.35 + next() * 0.6});
        cairo_fill(cr);
    }
    const Colour layers[] = {Colour::Rgb(0x0A3A30), Colour::Rgb(0x072A22), Colour::Rgb(0x041C16)};
    for (int layer = 0; layer < 3; ++layer) {
        // With a horizon of 250 and a height of 400 the layers sit at 250, 283 and 316, each
        // painted over the one behind.
        const double base = horizon + layer * (h - horizon) * 0.22;
        cairo_move_to(cr, 0, h);
        for (int x = 0; x <= static_cast<int>(w); x += 4) {
            // Two sine waves are added. The layer number changes the length of the long wave and
            // shifts both, so the ridges do not run parallel.
            const double y = base - 22 * std::sin(x / (w / (2.2 + layer)) + layer * 1.7) -
                             9 * std::sin(x / 23.0 + layer);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        canvas.SetColour(layers[layer]);
        cairo_fill(cr);
    }
}

} // namespace

ArtClip MakePictureClip(int number) {
    const std::string path = "clp/bg" + std::to_string(number) + ".clp";
    switch (number) {
    case 0:
        return StillFrames(path, 200, 24, {Title("Enter your name", 17, look::kGlow)});
    case 1:
        return StillFrames(
            path, 300, 44,
            {Title("Game over", 30, look::kGold), Title("New high score!", 28, look::kGold)});
    case 2:
        return StillFrames(path, 120, 40, {Plate("DEMO", 20, look::kGold)});
    case 3:
        // The escaped bytes are an en dash in UTF-8. The space after them also ends the last
        // escape, which would otherwise take in any hex digits that follow.
        return StillFrames(
            path, 390, 40,
            {Plate("PAUSED \xE2\x80\x93 press a key or click the board", 15, look::kMint)});
    case 4:
        return StillFrames(path, 110, 30,
                           {Badge("Novice", look::kGlow), Badge("Expert", look::kGold),
                            Badge("Master", Colour::Rgb(0xFF5A4A))});
    default:
        // Numbers 5 to 14 also arrive here and share the sparkle; only those outside 0 to 14 fail.
        if (number < 0 || number > 14)
            Fail("there is no picture " + std::to_string(number));
        return StillFrames(path, 16, 16, {Sparkle});
    }
}

ArtClip MakeIntroClip(const PieceGallery& gallery) {
    Canvas canvas(400, 400);
    cairo_t* cr = canvas.cr();
    PaintValley(canvas, 250);
    // Pieces drift over the valley like lanterns.
    const struct {
        // An entry gives the piece's index in the gallery, its top left corner and its scale.
        // Later entries are painted over earlier ones.
        int piece;
        double x, y, scale;
    } lanterns[] = {{24, 40, 262, 0.9},   {17, 104, 300, 0.8}, {19, 300, 270, 1.0},
                    {30, 236, 306, 0.75}, {0, 176, 250, 1.1},  {7, 338, 316, 0.7},
                    {4, 20, 318, 0.65},   {14, 150, 322, 0.7}, {20, 272, 218, 0.6},
                    {3, 66, 206, 0.55}};
    for (const auto& l : lanterns) {
        const ArtImage* piece = gallery.pieces.at(static_cast<std::size_t>(l.piece));
        // The halo is centred on the piece, 22 scaled units from its corner: the first entry, at
        // (40, 262) with scale 0.9, gets centre (59.8, 281.8) and radius 36.
        cairo_pattern_t* halo =
            cairo_pattern_create_radial(l.x + 22 * l.scale, l.y + 22 * l.scale, 0,
                                        l.x + 22 * l.scale, l.y + 22 * l.scale, 40 * l.scale);
        cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.6, 0.35);
        cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.95, 0.6, 0);
        cairo_set_source(cr, halo);
        cairo_paint(cr);
        cairo_pattern_destroy(halo);
        // The shadow goes under its piece. The pointer is dereferenced unchecked, so the gallery
        // must have it set; its default is null.
        canvas.Draw(*gallery.shadow, l.x, l.y, l.scale);
        canvas.Draw(*piece, l.x, l.y, l.scale);
    }
    canvas.EmbossedText("Lumavale", 200, 110, 64, FontStyle::SansBold, look::kGold);
    canvas.EmbossedText("a puzzle of light and colour", 200, 160, 17, FontStyle::SansBold,
                        look::kMint);
    // The band under the version line.
    canvas.RoundedRect(8, 358, 384, 30, 8);
    canvas.SetColour(Colour::Rgb(look::kVersionBack));
    cairo_fill_preserve(cr);
    canvas.SetColour(look::kGlow.WithAlpha(0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    look::CarvedFrame(canvas, 0, 0, 400, 400, 12);

    ArtImage image = canvas.ToOpaque();
    image.exact = true;
    // Runs on the finished pixels because blending can produce the key colour anywhere. Flipping
    // the lowest green bit turns 0x004129 into 0x004029, a step too small to notice.
    for (auto& pixel : image.pixels) {
        if (pixel == look::kIntroKey)
            pixel ^= 0x000100;
    }
    ArtClip clip;
    clip.path = "clp/i1.clp";
    ArtFrame frame;
    // The image is moved into the clip, so the pixel loop has to come before this.
    frame.image = clip.AddImage(std::move(image));
    frame.action = kStop;
    clip.blocks.push_back({frame});
    return clip;
}

} // namespace datagen
