/*
 * Draws the spinning pieces, the joker and their shadow as clips with one frame per step of a full
 * turn. A design list is read and checked first, and a design then becomes a clip: for each frame
 * the turn angle gives a horizontal squeeze and a rim offset, the rim is painted, and the face
 * goes over it. Shapes are built around the origin at a nominal radius, while the transform set
 * beforehand places and squeezes them. Much of the drawing relies on cairo storing path points
 * already transformed, so a matrix can change between building a path and stroking it.
 */
#include "PieceArt.h"

#include "Canvas.h"
#include "Fail.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace datagen {
namespace {

// The nominal size handed to the outlines. They multiply it by their own factors, so shapes of
// different form look about equally large.
constexpr double kRadius = 19.0;
constexpr double kCentre = kPieceSize / 2.0;
// The greatest sideways offset of the rim, reached when a piece stands edge-on.
constexpr double kThickness = 3.5;

// Built once, on the first call. ReadPieceDesigns checks hue names against this table, so the at()
// lookup in MakePieceClip finds any design that came from there.
const std::map<std::string, std::uint32_t>& Hues() {
    static const std::map<std::string, std::uint32_t> hues{
        {"red", 0xE0302E},      {"blue", 0x2A6FE8},   {"yellow", 0xF5D02A}, {"green", 0x25A844},
        {"violet", 0x8B48E6},   {"orange", 0xF5821F}, {"cyan", 0x2CC8DC},   {"magenta", 0xDC3CC0},
        {"white", 0xE6EAF0},    {"lime", 0x9AD836},   {"pink", 0xFF8CB4},   {"bronze", 0xB06A34},
        {"graphite", 0x5A6070},
    };
    return hues;
}

// Angles run clockwise from the top, so with rotation 0 the first corner points up. Positive dy
// moves the shape down to balance it: the triangle, with radius 1.12 s and dy 0.22 s, spans y from
// -0.9 s to 0.78 s.
void Polygon(cairo_t* cr, int corners, double radius, double rotation, double dy = 0) {
    for (int i = 0; i < corners; ++i) {
        const double a = rotation + 2 * M_PI * i / corners;
        const double x = radius * std::sin(a);
        const double y = -radius * std::cos(a) + dy;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double outer, double inner, double dy) {
    // Ten corners at steps of 36 degrees alternate between the outer and inner radius, beginning
    // with a point at the top.
    for (int i = 0; i < 10; ++i) {
        const double a = M_PI * i / 5;
        const double r = i % 2 == 0 ? outer : inner;
        const double x = r * std::sin(a);
        const double y = -r * std::cos(a) + dy;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Joins four circular lobes into a single outline without inner lines.
void CloverPath(cairo_t* cr, double s) {
    const double d = 0.45 * s;
    const double r = 0.56 * s;
    // Neighbouring lobes cross on the diagonal at (t, t), which is the outer solution of (t - d)^2
    // + t^2 = r^2. For s = 1, t is about 0.551 and phi about 79.6 degrees; each arc then ends
    // where the next begins.
    const double t = (d + std::sqrt(2 * r * r - d * d)) / 2;
    const double phi = std::atan2(t, t - d);
    for (int k = 0; k < 4; ++k) {
        const double base = k * M_PI / 2;
        const double cx = d * std::cos(base);
        const double cy = d * std::sin(base);
        cairo_arc(cr, cx, cy, r, base - phi, base + phi);
    }
    cairo_close_path(cr);
}

// Starts at the bottom tip, climbs the left side to the notch at the top and returns down the
// right. The right half mirrors the left, so a changed control point needs its counterpart changed
// too.
void HeartPath(cairo_t* cr, double s) {
    cairo_move_to(cr, 0, 0.95 * s);
    cairo_curve_to(cr, -0.45 * s, 0.55 * s, -1.02 * s, 0.2 * s, -1.0 * s, -0.3 * s);
    cairo_curve_to(cr, -0.98 * s, -0.85 * s, -0.25 * s, -1.0 * s, 0, -0.52 * s);
    cairo_curve_to(cr, 0.25 * s, -1.0 * s, 0.98 * s, -0.85 * s, 1.0 * s, -0.3 * s);
    cairo_curve_to(cr, 1.02 * s, 0.2 * s, 0.45 * s, 0.55 * s, 0, 0.95 * s);
    cairo_close_path(cr);
}

void ShieldPath(cairo_t* cr, double s) {
    cairo_move_to(cr, -0.85 * s, -0.9 * s);
    cairo_curve_to(cr, -0.3 * s, -0.75 * s, 0.3 * s, -0.75 * s, 0.85 * s, -0.9 * s);
    cairo_curve_to(cr, 0.95 * s, 0.0, 0.6 * s, 0.6 * s, 0, 1.0 * s);
    cairo_curve_to(cr, -0.6 * s, 0.6 * s, -0.95 * s, 0.0, -0.85 * s, -0.9 * s);
    cairo_close_path(cr);
}

void DropPath(cairo_t* cr, double s) {
    const double cy = 0.3 * s;
    const double r = 0.68 * s;
    const double tipY = -1.05 * s;
    // The tangent points from the tip to the round bottom.
    const double dist = cy - tipY;
    // The tip, the centre and a tangent point form a right triangle. For s = 1, asin(0.68 / 1.35)
    // is about 30 degrees, so the tangent points lie about 60 degrees either side of straight up.
    const double a = std::asin(r / dist);
    const double tangent = M_PI / 2 - a;
    cairo_move_to(cr, 0, tipY);
    // Runs through decreasing angles from the left tangent point, around the bottom, to the right
    // one. The straight sides come from the line cairo adds before the arc and from closing the
    // path.
    cairo_arc_negative(cr, 0, cy, r, -M_PI / 2 - tangent + 2 * M_PI, -M_PI / 2 + tangent);
    cairo_close_path(cr);
}

// The outline of a piece at size s around the origin.
void OutlinePath(cairo_t* cr, const std::string& outline, double s) {
    if (outline == "circle")
        cairo_arc(cr, 0, 0, 0.95 * s, 0, 2 * M_PI);
    else if (outline == "square") {
        const double h = 0.82 * s;
        const double r = 0.22 * s;
        // Prevents a line from an earlier current point to the first corner. The straight edges
        // are the lines cairo adds between one arc and the next.
        cairo_new_sub_path(cr);
        cairo_arc(cr, h - r, -h + r, r, -M_PI / 2, 0);
        cairo_arc(cr, h - r, h - r, r, 0, M_PI / 2);
        cairo_arc(cr, -h + r, h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, -h + r, -h + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    } else if (outline == "diamond") {
        cairo_move_to(cr, 0, -1.05 * s);
        cairo_line_to(cr, 0.82 * s, 0);
        cairo_line_to(cr, 0, 1.05 * s);
        cairo_line_to(cr, -0.82 * s, 0);
        cairo_close_path(cr);
    } else if (outline == "star")
        StarPath(cr, 1.08 * s, 0.5 * s, 0.08 * s);
    else if (outline == "triangle")
        Polygon(cr, 3, 1.12 * s, 0, 0.22 * s);
    else if (outline == "hexagon")
        Polygon(cr, 6, 1.0 * s, 0);
    else if (outline == "octagon")
        Polygon(cr, 8, 0.98 * s, M_PI / 8);
    else if (outline == "pentagon")
        Polygon(cr, 5, 1.02 * s, 0, 0.08 * s);
    else if (outline == "cross") {
        // Half the width of an arm; b is how far the arms reach from the centre.
        const double a = 0.34 * s;
        const double b = 0.95 * s;
        cairo_move_to(cr, -a, -b);
        cairo_line_to(cr, a, -b);
        cairo_line_to(cr, a, -a);
        cairo_line_to(cr, b, -a);
        cairo_line_to(cr, b, a);
        cairo_line_to(cr, a, a);
        cairo_line_to(cr, a, b);
        cairo_line_to(cr, -a, b);
        cairo_line_to(cr, -a, a);
        cairo_line_to(cr, -b, a);
        cairo_line_to(cr, -b, -a);
        cairo_line_to(cr, -a, -a);
        cairo_close_path(cr);
    } else if (outline == "clover")
        CloverPath(cr, s);
    else if (outline == "heart")
        HeartPath(cr, s);
    else if (outline == "shield")
        ShieldPath(cr, s);
    else if (outline == "drop")
        DropPath(cr, s);
    else
        Fail("unknown piece outline \"" + outline + "\"");
}

// The piece's face turned by angle about the vertical axis: the visible
// width follows the cosine, and the rim shows on the side turning away.
struct Turn {
    // The cosine of the angle, with its size held to at least 0.06. The sign tells front from
    // back, but drawing uses only the size.
    double squeeze;
    // The horizontal offset of the far rim; its sign gives the side on which the rim shows.
    double rimShift;
};

Turn TurnAt(int frame) {
    const double angle = 2 * M_PI * frame / kPieceFrames;
    const double c = std::cos(angle);
    // The lower limit keeps an edge-on piece visible and the scale invertible, as cairo cannot
    // draw with a zero scale. Frame 0 gives squeeze 1 and shift 0, the full face without a rim; at
    // a quarter turn they are 0.06 and 3.5.
    return {std::copysign(std::max(std::fabs(c), 0.06), c == 0 ? 1.0 : c),
            std::sin(angle) * kThickness};
}

// Replaces the current transform instead of adding to it, so repeated calls do not pile up. The
// squeeze enters without its sign, so the back is not mirrored and its highlight stays at the
// upper left.
void WithFace(cairo_t* cr, const Turn& turn, double shiftX) {
    cairo_identity_matrix(cr);
    cairo_translate(cr, kCentre + shiftX, kCentre);
    cairo_scale(cr, std::fabs(turn.squeeze), 1);
}

void DrawRim(const Canvas& canvas, const std::string& outline, const Colour& base,
             const Turn& turn) {
    cairo_t* cr = canvas.cr();
    // Two layers per unit of shift leave no gaps: a shift of 3.5 gives seven copies at 3.5, 3.0
    // and so on down to 0.5. With no shift the loop does not run.
    const int steps = static_cast<int>(std::ceil(std::fabs(turn.rimShift) * 2));
    for (int i = steps; i >= 1; --i) {
        WithFace(cr, turn, turn.rimShift * i / steps);
        OutlinePath(cr, outline, kRadius);
        canvas.SetColour(base.Darker(0.55));
        cairo_fill(cr);
    }
}

// Expects the transform from WithFace to be in force, with the origin at the centre of the face.
void DrawMark(const Canvas& canvas, const std::string& outline, const std::string& mark,
              const Colour& base) {
    cairo_t* cr = canvas.cr();
    if (mark == "facet") {
        // The smaller scale applies only while the path is built. Restoring keeps the path but
        // returns to face units, so the gradient and the line width below are not shrunk.
        cairo_save(cr);
        cairo_scale(cr, 0.52, 0.52);
        OutlinePath(cr, outline, kRadius);
        cairo_restore(cr);
        canvas.VerticalGradient(-kRadius * 0.5, kRadius * 0.5, base.Lighter(0.55),
                                base.Lighter(0.1));
        cairo_fill_preserve(cr);
        canvas.SetColour({1, 1, 1, 0.6});
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else if (mark == "dot") {
        const double r = kRadius * 0.34;
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        // The inner circle sits up and to the left of the outer one, which places the pearl's
        // highlight there.
        cairo_pattern_t* pearl =
            cairo_pattern_create_radial(-r * 0.35, -r * 0.35, r * 0.1, 0, 0, r);
        const Colour light = base.Lighter(0.85);
        const Colour rim = base.Lighter(0.3);
        cairo_pattern_add_color_stop_rgb(pearl, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(pearl, 0.5, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(pearl, 1, rim.r, rim.g, rim.b);
        cairo_set_source(cr, pearl);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(pearl);
        canvas.SetColour(base.Darker(0.45));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    } else if (mark == "bar") {
        cairo_save(cr);
        OutlinePath(cr, outline, kRadius);
        // The band is wider than any outline, and the clip cuts it to the piece's shape. The
        // restore at the end lifts the clip again for the drawing that follows.
        cairo_clip(cr);
        const double h = kRadius * 0.22;
        cairo_rectangle(cr, -kRadius * 1.2, -h, kRadius * 2.4, 2 * h);
        canvas.VerticalGradient(-h, h, base.Lighter(0.75), base.Lighter(0.3));
        cairo_fill(cr);
        for (double y : {-h, h}) {
            cairo_move_to(cr, -kRadius * 1.2, y);
            cairo_line_to(cr, kRadius * 1.2, y);
        }
        canvas.SetColour(base.Darker(0.5));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_restore(cr);
    } else {
        Fail("unknown piece mark \"" + mark + "\"");
    }
}

void DrawGloss(const Canvas& canvas, const std::string& outline) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    OutlinePath(cr, outline, kRadius);
    cairo_clip(cr);
    // The inner save confines the flattening to the ellipse's path, so the gradient runs in face
    // units; the outer one confines the clip.
    cairo_save(cr);
    cairo_translate(cr, -kRadius * 0.25, -kRadius * 0.55);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, kRadius * 0.85, 0, 2 * M_PI);
    cairo_restore(cr);
    // The fade reaches zero at y -0.95, close to the ellipse's lower end at about -0.76, so no
    // hard edge shows across the face.
    canvas.VerticalGradient(-kRadius * 1.1, -kRadius * 0.05, {1, 1, 1, 0.7}, {1, 1, 1, 0.0});
    cairo_fill(cr);
    cairo_restore(cr);
}

// The face of a piece: body, inner mark, rim light, outline and gloss.
void DrawFace(const Canvas& canvas, const std::string& outline, const std::string& mark,
              const Colour& base, const Turn& turn) {
    cairo_t* cr = canvas.cr();
    // Sets the transform for the body, mark and gloss, none of which sets its own position.
    WithFace(cr, turn, 0);
    OutlinePath(cr, outline, kRadius);
    cairo_pattern_t* body = cairo_pattern_create_radial(-kRadius * 0.35, -kRadius * 0.45,
                                                        kRadius * 0.1, 0, 0, kRadius * 1.15);
    const Colour light = base.Lighter(0.45);
    const Colour dark = base.Darker(0.45);
    cairo_pattern_add_color_stop_rgb(body, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(body, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(body, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    DrawMark(canvas, outline, mark, base);
    DrawGloss(canvas, outline);

    // Strokes keep their width however far the face has turned.
    OutlinePath(cr, outline, kRadius);
    // The path is already stored in device units, so resetting the matrix leaves its shape alone
    // while line widths are no longer squeezed.
    cairo_identity_matrix(cr);
    canvas.SetColour({1, 1, 1, 0.35});
    cairo_set_line_width(cr, 3.0);
    cairo_save(cr);
    WithFace(cr, turn, 0);
    OutlinePath(cr, outline, kRadius);
    cairo_restore(cr);
    // With the clip on the outline itself, only the inner half of the 3-unit white stroke appears,
    // as a light edge 1.5 wide.
    cairo_clip_preserve(cr);
    cairo_stroke_preserve(cr);
    // Without this the dark outline would lose its outer half as well.
    cairo_reset_clip(cr);
    canvas.SetColour(base.Darker(0.65));
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Packs the edge colour as 0xRRGGBB, darkened by the same 0.65 as the outline in DrawFace, so the
// two must change together. Components have to lie within 0 to 1, or they would spill into the
// neighbouring byte.
std::uint32_t EdgeFill(const Colour& base) {
    const Colour edge = base.Darker(0.65);
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    return (byte(edge.r) << 16) | (byte(edge.g) << 8) | byte(edge.b);
}

ArtClip SpinningClip(const std::string& path,
                     const std::function<void(const Canvas&, const Turn&)>& draw,
                     std::uint32_t fill) {
    ArtClip clip;
    clip.path = path;
    std::vector<ArtFrame> frames;
    for (int f = 0; f < kPieceFrames; ++f) {
        // A new canvas per frame means no transform, clip or paint carries over from the previous
        // one.
        Canvas canvas(kPieceSize, kPieceSize);
        // The last frame stops one step short of a full turn, so repeating the sequence does not
        // show the same view twice.
        draw(canvas, TurnAt(f));
        ArtFrame frame;
        frame.image = clip.AddImage(canvas.ToMasked(fill));
        frames.push_back(frame);
    }
    clip.blocks.push_back(std::move(frames));
    return clip;
}

} // namespace

// Reads one design per line and stops at the first problem through Fail. Outline and mark names
// are not checked here; an unknown one fails only when the piece is drawn.
std::vector<PieceDesign> ReadPieceDesigns(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        Fail("cannot read " + path);
    std::vector<PieceDesign> designs;
    std::string line;
    while (std::getline(in, line)) {
        // Skips a comment only if the slashes are the first characters. A line of nothing but
        // spaces is not empty and counts as malformed.
        if (line.empty() || line.rfind("//", 0) == 0)
            continue;
        std::istringstream fields(line);
        PieceDesign d;
        // Fields are separated by whitespace, and anything after the fourth is ignored. Numbers
        // are read as decimal despite leading zeros, so 010 means ten.
        if (!(fields >> d.file >> d.outline >> d.mark >> d.hue))
            Fail(path + ": malformed line \"" + line + "\"");
        // Comparing with the count so far rejects gaps, repeats and wrong order in one test.
        if (d.file != static_cast<int>(designs.size()) + 1)
            Fail(path + ": pictures must be numbered 001 to 039 in order");
        if (!Hues().count(d.hue))
            Fail(path + ": unknown hue \"" + d.hue + "\"");
        designs.push_back(d);
    }
    if (designs.size() != 39)
        Fail(path + ": expected 39 piece pictures");
    return designs;
}

ArtClip MakePieceClip(const PieceDesign& design) {
    char path[32];
    std::snprintf(path, sizeof path, "clp/set01/%03d.clp", design.file);
    const Colour base = Colour::Rgb(Hues().at(design.hue));
    return SpinningClip(
        path,
        [&](const Canvas& canvas, const Turn& turn) {
            // The rim comes first so that the face covers its inner part, leaving only the side
            // that sticks out.
            DrawRim(canvas, design.outline, base, turn);
            DrawFace(canvas, design.outline, design.mark, base, turn);
        },
        EdgeFill(base));
}

ArtClip MakeJokerClip() {
    static const std::uint32_t kBands[] = {0xE0302E, 0xF5D02A, 0x25A844,
                                           0x2CC8DC, 0x2A6FE8, 0xDC3CC0};
    const Colour silver = Colour::Rgb(0xD8DEE8);
    return SpinningClip(
        "clp/set01/000.clp",
        [&](const Canvas& canvas, const Turn& turn) {
            cairo_t* cr = canvas.cr();
            DrawRim(canvas, "circle", silver, turn);
            WithFace(cr, turn, 0);
            // The clip trims the wedges, which reach out to 1.2 radii, and confines the glow
            // painted over the whole surface. Restoring it before the star keeps the face
            // transform, which was set earlier.
            cairo_save(cr);
            cairo_arc(cr, 0, 0, 0.95 * kRadius, 0, 2 * M_PI);
            cairo_clip(cr);
            for (int i = 0; i < 6; ++i) {
                // Six wedges of 60 degrees, one per colour in the table; the count is written out
                // here, so a change to the table has to be matched.
                const double a0 = 2 * M_PI * i / 6;
                cairo_move_to(cr, 0, 0);
                cairo_arc(cr, 0, 0, kRadius * 1.2, a0, a0 + 2 * M_PI / 6);
                cairo_close_path(cr);
                canvas.SetColour(Colour::Rgb(kBands[i]));
                cairo_fill(cr);
            }
            cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, kRadius);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.95);
            cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 1, 1, 0.35);
            cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0.35);
            cairo_set_source(cr, glow);
            cairo_paint(cr);
            cairo_pattern_destroy(glow);
            cairo_restore(cr);
            StarPath(cr, kRadius * 0.62, kRadius * 0.24, 0.04 * kRadius);
            canvas.SetColour({1, 1, 1, 1});
            cairo_fill_preserve(cr);
            canvas.SetColour(Colour::Rgb(0x6A4A00));
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
            DrawGloss(canvas, "circle");
            cairo_arc(cr, 0, 0, 0.95 * kRadius, 0, 2 * M_PI);
            // Resetting the matrix after the circle is built keeps the outline 1.4 wide at any
            // turn, as in DrawFace.
            cairo_identity_matrix(cr);
            canvas.SetColour(Colour::Rgb(0x303040));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        },
        0x303040);
}

ArtClip MakeShadowClip() {
    ArtClip clip;
    clip.path = "clp/set02/002.clp";
    std::vector<ArtFrame> frames;
    for (int f = 0; f < kPieceFrames; ++f) {
        Canvas canvas(kShadowSize, kShadowSize);
        cairo_t* cr = canvas.cr();
        const Turn turn = TurnAt(f);
        cairo_translate(cr, kShadowSize / 2.0, kShadowSize / 2.0);
        // The limit of 0.3 is higher than the pieces' 0.06, so the shadow of an edge-on piece
        // stays a broad soft oval.
        cairo_scale(cr, std::max(std::fabs(turn.squeeze), 0.3), 1);
        cairo_pattern_t* soft = cairo_pattern_create_radial(0, 0, 0, 0, 0, kShadowSize / 2.0);
        cairo_pattern_add_color_stop_rgba(soft, 0, 0, 0, 0, 0.6);
        cairo_pattern_add_color_stop_rgba(soft, 0.7, 0, 0, 0, 0.45);
        cairo_pattern_add_color_stop_rgba(soft, 1, 0, 0, 0, 0);
        // The pattern is set under the squeezed transform, so its fade narrows together with the
        // disc.
        cairo_set_source(cr, soft);
        cairo_arc(cr, 0, 0, kShadowSize / 2.0, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(soft);
        ArtFrame frame;
        frame.image = clip.AddImage(canvas.ToMasked(0x000000));
        frames.push_back(frame);
    }
    clip.blocks.push_back(std::move(frames));
    return clip;
}

} // namespace datagen
