/*
 * Draws the game's buttons, check boxes, name field and scroll track as clips. MakeButtonClip
 * picks size, shape and label by number; ButtonClip then paints the body and the label on a fresh
 * canvas for each look and stores each result as a state of its own. Labels are functions that get
 * the ink colour and a shift, so the same text or icon serves all looks. The order in which states
 * are added is what others rely on when they pick a state by its number.
 */
#include "ControlArt.h"

#include "Canvas.h"
#include "Fail.h"
#include "Look.h"

#include <cmath>
#include <functional>
#include <optional>

namespace datagen {
namespace {

enum class Look { Normal, Pressed, Highlighted };
enum class Body { Pill, Round, Square };

using LabelPainter = std::function<void(const Canvas&, const Colour& ink, double dx, double dy)>;

// Adds the outline of a body, drawn in from the canvas edge by inset, and leaves the painting to
// the caller. Growing insets give nested shapes, from which the edge, the glass and the rim are
// built up.
void BodyPath(const Canvas& canvas, Body body, double inset) {
    const double w = canvas.width();
    const double h = canvas.height();
    cairo_t* cr = canvas.cr();
    switch (body) {
    case Body::Pill:
        canvas.RoundedRect(inset, inset, w - 2 * inset, h - 2 * inset,
                           std::min(h / 2 - inset, 12.0));
        break;
    case Body::Round:
        cairo_new_sub_path(cr);
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - inset, 0, 2 * M_PI);
        break;
    case Body::Square:
        // The corner shrinks with the inset so that nested outlines stay roughly parallel: inset 2
        // gives radius 4, inset 4 gives 3.
        canvas.RoundedRect(inset, inset, w - 2 * inset, h - 2 * inset, 5 - inset / 2);
        break;
    }
}

// The glass body of a button in one of its looks.
void PaintBody(const Canvas& canvas, Body body, Look look) {
    cairo_t* cr = canvas.cr();
    const double h = canvas.height();
    // The layers build on each other: a dark shape first, the glass one pixel further in so that a
    // dark edge stays visible, then the gloss, and the coloured rim on top.
    BodyPath(canvas, body, 0.5);
    canvas.SetColour(look::kEdgeDark);
    cairo_fill(cr);
    BodyPath(canvas, body, 1.5);
    Colour top = look::kGlassTop;
    Colour bottom = look::kGlassBottom;
    if (look == Look::Highlighted) {
        top = top.Lighter(0.18);
        bottom = bottom.Lighter(0.1);
    } else if (look == Look::Pressed) {
        // Turning the gradient over puts the lighter colour at the bottom, which makes the button
        // look pushed in. The darkening then applies to the colour that has just become the top.
        std::swap(top, bottom);
        top = top.Darker(0.2);
    }
    canvas.VerticalGradient(0, h, top, bottom);
    cairo_fill(cr);
    // Gloss on the upper half.
    if (look != Look::Pressed) {
        // The clip keeps the gloss inside the rounded glass. It must end with the restore, or the
        // rim and the label would be cut off by it too.
        cairo_save(cr);
        BodyPath(canvas, body, 2.5);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, canvas.width(), h * 0.48);
        canvas.VerticalGradient(0, h * 0.48, {1, 1, 1, 0.32}, {1, 1, 1, 0.06});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    BodyPath(canvas, body, 1.5);
    canvas.SetColour(look == Look::Highlighted ? look::kGold : look::kGlow.WithAlpha(0.8));
    cairo_set_line_width(cr, look == Look::Highlighted ? 1.6 : 1.2);
    cairo_stroke(cr);
}

ArtClip ButtonClip(const std::string& path, int width, int height, Body body,
                   const LabelPainter& label) {
    ArtClip clip;
    clip.path = path;
    // This order fixes the state numbers: 0 normal, 1 pressed, 2 highlighted. The contact sheet
    // asks for state 2 to show a highlighted button.
    for (Look look : {Look::Normal, Look::Pressed, Look::Highlighted}) {
        Canvas canvas(width, height);
        PaintBody(canvas, body, look);
        const Colour ink = look == Look::Highlighted ? Colour::Rgb(0xFFFFFF) : look::kMint;
        // The label of a pressed button moves one pixel right and down along with the sunken body.
        const double shift = look == Look::Pressed ? 1.0 : 0.0;
        label(canvas, ink, shift, shift);
        ArtFrame frame;
        // The frame must name the same key the image was made with, as the key colour marks the
        // pixels outside the shape.
        frame.image = clip.AddImage(canvas.ToKeyed(kMagentaKey));
        frame.colorKey = kMagentaKey;
        clip.blocks.push_back({frame});
    }
    return clip;
}

LabelPainter TextLabel(const std::string& text, double size) {
    // The text and size are captured by value because the painter is called after this function
    // has returned.
    return [text, size](const Canvas& canvas, const Colour& ink, double dx, double dy) {
        canvas.EmbossedText(text, canvas.width() / 2.0 + dx, canvas.height() / 2.0 + dy, size,
                            FontStyle::SansBold, ink);
    };
}

// Icons drawn with strokes, centred in the button; a tint replaces the
// label colour of the look.
LabelPainter Icon(const std::function<void(cairo_t*, double s)>& path, double width = 2.4,
                  std::optional<Colour> tint = std::nullopt) {
    return [path, width, tint](const Canvas& canvas, const Colour& label, double dx, double dy) {
        const Colour ink = tint ? *tint : label;
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        cairo_translate(cr, canvas.width() / 2.0 + dx, canvas.height() / 2.0 + dy);
        // Icons are drawn in units of half the shorter side, with the origin in the middle and y
        // pointing down. On an 80 x 32 button s is 16, so the tick runs from x -8 to 8.8.
        const double s = std::min(canvas.width(), canvas.height()) / 2.0;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The first pass draws a soft shadow, the second the icon itself over it.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_save(cr);
            if (pass == 0)
                cairo_translate(cr, 0.8, 1.0);
            path(cr, s);
            // Cairo does not save the path along with the state, so the outline stays where the
            // translation put it while the translation itself is undone. The stroke then uses up
            // the path, and the second pass starts empty.
            cairo_restore(cr);
            canvas.SetColour(pass == 0 ? Colour{0, 0, 0, 0.55} : ink);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    };
}

// For closed shapes: the inside takes the ink, and a thin dark line around it sets it off from the
// glass. The fill has to preserve the path for that line.
LabelPainter Filled(const std::function<void(cairo_t*, double s)>& path) {
    return [path](const Canvas& canvas, const Colour& ink, double dx, double dy) {
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        cairo_translate(cr, canvas.width() / 2.0 + dx, canvas.height() / 2.0 + dy);
        const double s = std::min(canvas.width(), canvas.height()) / 2.0;
        path(cr, s);
        canvas.SetColour(ink);
        cairo_fill_preserve(cr);
        canvas.SetColour({0, 0, 0, 0.5});
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
}

void TickPath(cairo_t* cr, double s) {
    cairo_move_to(cr, -0.5 * s, 0.0);
    cairo_line_to(cr, -0.12 * s, 0.4 * s);
    cairo_line_to(cr, 0.55 * s, -0.42 * s);
}

void CrossPath(cairo_t* cr, double s) {
    const double a = 0.38 * s;
    // Two separate strokes; the second move keeps them from being joined at the side.
    cairo_move_to(cr, -a, -a);
    cairo_line_to(cr, a, a);
    cairo_move_to(cr, a, -a);
    cairo_line_to(cr, -a, a);
}

LabelPainter IconWithText(const std::function<void(cairo_t*, double)>& path, const Colour& iconInk,
                          const std::string& text) {
    return [=](const Canvas& canvas, const Colour& ink, double dx, double dy) {
        cairo_t* cr = canvas.cr();
        // Measured with the same size and style as the drawing below, or the pair would sit off
        // centre.
        const double textWidth = canvas.TextWidth(text, 14, FontStyle::SansBold);
        const double iconSize = canvas.height() * 0.5;
        const double total = iconSize + 6 + textWidth;
        // Icon, gap and text are centred as one group. On a 124 x 40 button with text 70 wide the
        // group is 20 + 6 + 70 = 96, so it starts at 14. The shift is already contained in left
        // and is not added again for the text.
        const double left = (canvas.width() - total) / 2 + dx;
        cairo_save(cr);
        cairo_translate(cr, left + iconSize / 2, canvas.height() / 2.0 + dy);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        path(cr, iconSize * 0.75);
        canvas.SetColour({0, 0, 0, 0.6});
        cairo_set_line_width(cr, 5);
        // The dark stroke is 5 wide and the coloured one over it 3, which leaves a dark border of
        // one pixel on both sides.
        cairo_stroke_preserve(cr);
        canvas.SetColour(iconInk);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
        canvas.EmbossedText(text, left + iconSize + 6, canvas.height() / 2.0 + dy, 14,
                            FontStyle::SansBold, ink, Align::Left);
    };
}

// Six looks of a check box: unchecked, checked, then pressed and
// highlighted of each. Lit boxes glow like a lamp, so the same picture
// reads as a ticked box and as a lit segment of a level bar.
ArtClip CheckBoxClip(const std::string& path, int size, bool round, const Colour& lamp) {
    ArtClip clip;
    clip.path = path;
    struct State {
        bool lit, pressed, highlighted;
    };
    // The state number is 1 for lit plus 2 for pressed plus 4 for highlighted, so 3 is lit and
    // pressed and 5 lit and highlighted. Reordering the rows would change what a number shows.
    const State states[] = {{false, false, false}, {true, false, false}, {false, true, false},
                            {true, true, false},   {false, false, true}, {true, false, true}};
    for (const State& s : states) {
        Canvas canvas(size, size);
        cairo_t* cr = canvas.cr();
        const Body body = round ? Body::Round : Body::Square;
        BodyPath(canvas, body, 0.5);
        canvas.SetColour(look::kEdgeDark);
        cairo_fill(cr);
        BodyPath(canvas, body, 2.0);
        const double c = size / 2.0;
        cairo_pattern_t* light =
            cairo_pattern_create_radial(c - size * 0.15, c - size * 0.2, 1, c, c, size * 0.6);
        const Colour core = s.lit ? lamp.Lighter(0.55) : Colour::Rgb(0x1A3A2A);
        // Pressing darkens the lamp only when it is lit. An unlit box keeps the same fill and
        // shows the press by its fainter outline alone.
        const Colour rim = s.lit ? lamp.Darker(s.pressed ? 0.45 : 0.2) : Colour::Rgb(0x08160F);
        cairo_pattern_add_color_stop_rgb(light, 0, core.r, core.g, core.b);
        cairo_pattern_add_color_stop_rgb(light, 1, rim.r, rim.g, rim.b);
        cairo_set_source(cr, light);
        cairo_fill(cr);
        cairo_pattern_destroy(light);
        // The pale inner ring belongs to a lit box at rest or highlighted; it goes out while the
        // box is pressed.
        if (s.lit && !s.pressed) {
            BodyPath(canvas, body, 4.0);
            canvas.SetColour({1, 1, 1, 0.25});
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        BodyPath(canvas, body, 1.2);
        canvas.SetColour(s.highlighted ? look::kGold
                                       : look::kGlow.WithAlpha(s.pressed ? 0.4 : 0.7));
        cairo_set_line_width(cr, s.highlighted ? 1.8 : 1.2);
        cairo_stroke(cr);
        ArtFrame frame;
        frame.image = clip.AddImage(canvas.ToKeyed(kMagentaKey));
        frame.colorKey = kMagentaKey;
        clip.blocks.push_back({frame});
    }
    return clip;
}

// Has the same three states as ButtonClip, but with a flat middle and no label. Pressed and
// highlighted come out as the same picture, both with the gold rim.
ArtClip NameFieldClip() {
    ArtClip clip;
    clip.path = "clp/but5.clp";
    for (Look look : {Look::Normal, Look::Pressed, Look::Highlighted}) {
        Canvas canvas(260, 40);
        cairo_t* cr = canvas.cr();
        canvas.RoundedRect(0.5, 0.5, 259, 39, 8);
        canvas.SetColour(look::kEdgeDark);
        cairo_fill(cr);
        canvas.RoundedRect(3, 3, 254, 34, 6);
        canvas.SetColour(Colour::Rgb(look::kNameFieldBack));
        cairo_fill(cr);
        canvas.RoundedRect(2, 2, 256, 36, 7);
        canvas.SetColour(look == Look::Normal ? look::kGlow.WithAlpha(0.7) : look::kGold);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        ArtFrame frame;
        frame.image = clip.AddImage(canvas.ToKeyed(kMagentaKey));
        frame.colorKey = kMagentaKey;
        clip.blocks.push_back({frame});
    }
    return clip;
}

// The help box's scroll track: one opaque frame, stretched by the game to
// the track's length, so it is a plain groove without pure white.
ArtClip TrackClip() {
    ArtClip clip;
    clip.path = "clp/but19.clp";
    Canvas canvas(18, 100);
    cairo_t* cr = canvas.cr();
    // The gradient runs across the groove and is equal in every row, so stretching the picture in
    // height does not change it.
    cairo_pattern_t* groove = cairo_pattern_create_linear(0, 0, 18, 0);
    cairo_pattern_add_color_stop_rgb(groove, 0, 0.02, 0.08, 0.05);
    cairo_pattern_add_color_stop_rgb(groove, 0.5, 0.05, 0.18, 0.11);
    cairo_pattern_add_color_stop_rgb(groove, 1, 0.02, 0.08, 0.05);
    cairo_set_source(cr, groove);
    cairo_paint(cr);
    cairo_pattern_destroy(groove);
    // A line of width 1 centred on a half pixel covers exactly one column, here the first and the
    // last; on whole numbers it would blur over two.
    for (double x : {0.5, 17.5}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 100);
    }
    canvas.SetColour(look::kGlow.WithAlpha(0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    ArtFrame frame;
    // The track fills its whole rectangle, so it needs neither mask nor key, and the frame keeps
    // the default kNoKey.
    frame.image = clip.AddImage(canvas.ToOpaque());
    clip.blocks.push_back({frame});
    return clip;
}

void ArrowPath(cairo_t* cr, double s, bool up) {
    // Negating y turns the same triangle over. With s at 10 the downward arrow has its base at
    // -2.2 and its tip at 3, the upward one its base at 2.2 and its tip at -3.
    const double d = up ? -1 : 1;
    cairo_move_to(cr, -0.5 * s, -0.22 * s * d);
    cairo_line_to(cr, 0, 0.3 * s * d);
    cairo_line_to(cr, 0.5 * s, -0.22 * s * d);
    cairo_close_path(cr);
}

// Three level lines around the centre; on the 18 x 40 button s is 9, which puts them 2.7 pixels
// apart.
void GripPath(cairo_t* cr, double s) {
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, -0.45 * s, i * 0.3 * s);
        cairo_line_to(cr, 0.45 * s, i * 0.3 * s);
    }
}

void WindowPath(cairo_t* cr, double s) {
    cairo_rectangle(cr, -0.45 * s, -0.35 * s, 0.9 * s, 0.7 * s);
    // The line below the top edge marks off a title bar of 0.2 s.
    cairo_move_to(cr, -0.45 * s, -0.15 * s);
    cairo_line_to(cr, 0.45 * s, -0.15 * s);
}

void EnvelopePath(cairo_t* cr, double s) {
    cairo_rectangle(cr, -0.55 * s, -0.38 * s, 1.1 * s, 0.76 * s);
    // The flap starts in the upper left corner, dips just below the middle and ends in the upper
    // right corner.
    cairo_move_to(cr, -0.55 * s, -0.38 * s);
    cairo_line_to(cr, 0, 0.08 * s);
    cairo_line_to(cr, 0.55 * s, -0.38 * s);
}

void MinimisePath(cairo_t* cr, double s) {
    cairo_move_to(cr, -0.35 * s, 0.3 * s);
    cairo_line_to(cr, 0.35 * s, 0.3 * s);
}

// Has the signature of a LabelPainter, so it is passed to ButtonClip directly.
void QuestionLabel(const Canvas& canvas, const Colour& ink, double dx, double dy) {
    canvas.EmbossedText("?", canvas.width() / 2.0 + dx, canvas.height() / 2.0 + dy, 16,
                        FontStyle::SansBold, ink);
}

// The globe of the web links.
void GlobePath(cairo_t* cr, double s) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 0.8 * s, 0, 2 * M_PI);
    cairo_move_to(cr, -0.8 * s, 0);
    cairo_line_to(cr, 0.8 * s, 0);
    // The squeezed circle is the meridian. The scale is undone before the caller strokes, so only
    // the shape is narrowed and the line keeps its even width.
    cairo_save(cr);
    cairo_scale(cr, 0.4, 1);
    // Without a new sub-path the arc would be joined to the right end of the equator by a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 0.8 * s, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A plain round body in the usual three looks. The label does nothing, but it has to be a real
// function because ButtonClip calls it without checking.
ArtClip SpareButton(int number) {
    return ButtonClip("clp/but" + std::to_string(number) + ".clp", 24, 24, Body::Round,
                      [](const Canvas&, const Colour&, double, double) {});
}

} // namespace

// Accepts 0 to 25, the range the catalogue runs through. The number is part of the archive's path,
// so renumbering a case changes which file holds which picture.
ArtClip MakeButtonClip(int number) {
    const std::string path = "clp/but" + std::to_string(number) + ".clp";
    switch (number) {
    case 0:
        return ButtonClip(path, 90, 32, Body::Pill, TextLabel("New game", 14));
    case 1:
        return ButtonClip(path, 116, 34, Body::Pill, TextLabel("Top 10", 15));
    case 2:
        return ButtonClip(path, 124, 40, Body::Pill,
                          IconWithText(GlobePath, look::kGlow, "Home page"));
    case 3:
        return ButtonClip(path, 24, 24, Body::Round, QuestionLabel);
    case 4:
        return ButtonClip(path, 24, 24, Body::Round, Icon(CrossPath));
    case 5:
        return NameFieldClip();
    case 6:
        return ButtonClip(path, 116, 32, Body::Pill, TextLabel("Pause", 15));
    case 7:
        // At 24 wide, five of these in steps of 34 form a level bar with gaps of 10 in the options
        // dialog.
        return CheckBoxClip(path, 24, false, look::kGlow);
    case 8:
        // The arrow is drawn larger than the usual icon unit: s is 9 here, and 12.6 after scaling
        // gives an arrow 12.6 wide on a button of 18.
        return ButtonClip(path, 18, 20, Body::Square,
                          Filled([](cairo_t* cr, double s) { ArrowPath(cr, s * 1.4, true); }));
    case 9:
        return ButtonClip(path, 18, 20, Body::Square,
                          Filled([](cairo_t* cr, double s) { ArrowPath(cr, s * 1.4, false); }));
    case 10:
    case 11:
        return SpareButton(number);
    case 12:
        // The tint keeps the tick green-lit and the cross below red in all three looks, where an
        // untinted icon would turn white when highlighted.
        return ButtonClip(path, 80, 32, Body::Pill, Icon(TickPath, 3.4, look::kGlow.Lighter(0.3)));
    case 13:
        return ButtonClip(path, 80, 32, Body::Pill, Icon(CrossPath, 3.4, Colour::Rgb(0xFF7A68)));
    case 14:
        return ButtonClip(path, 80, 32, Body::Pill, TextLabel("Clear", 14));
    case 15:
        return ButtonClip(path, 18, 40, Body::Square,
                          Icon([](cairo_t* cr, double s) { GripPath(cr, s); }, 1.4));
    case 16:
        return ButtonClip(path, 30, 24, Body::Pill, Icon(EnvelopePath, 1.6));
    case 17:
        return ButtonClip(path, 24, 24, Body::Round, Icon(WindowPath, 1.8));
    case 18:
        return ButtonClip(path, 80, 32, Body::Pill, TextLabel("Submit", 14));
    case 19:
        return TrackClip();
    case 20:
        return ButtonClip(path, 130, 40, Body::Pill,
                          IconWithText(GlobePath, look::kGold, "Website"));
    case 21:
        return ButtonClip(path, 108, 32, Body::Pill, TextLabel("Options", 15));
    case 22:
        return ButtonClip(path, 80, 32, Body::Pill, TextLabel("OK", 15));
    case 23:
        return ButtonClip(path, 24, 24, Body::Round, Icon(MinimisePath));
    case 24:
        return CheckBoxClip(path, 28, true, look::kGold);
    case 25:
        return CheckBoxClip(path, 24, false, Colour::Rgb(0x4AD6FF));
    default:
        Fail("there is no button " + std::to_string(number));
    }
}

// Kept apart from the numbered buttons because its path lies in another folder; otherwise it is an
// ordinary ButtonClip with three states.
ArtClip MakeHintButtonClip() {
    return ButtonClip("clp/set02/001.clp", 96, 30, Body::Pill, TextLabel("Hint", 15));
}

} // namespace datagen
