/*
 * Paints the decorations that panels and scenes share, straight onto the cairo context of the
 * given Canvas. Shapes go down back to front and cover what was there, so PanelBackground has to
 * run before a panel's own text and wells.
 */
#include "Look.h"

namespace datagen::look {

// Three nested strokes and no fill, so the inside stays visible. Width and height shrink by twice
// the inset, which keeps the rings concentric; the radius should exceed 4, since the innermost
// ring uses radius - 4.
void CarvedFrame(const Canvas& canvas, double x, double y, double w, double h, double radius) {
    cairo_t* cr = canvas.cr();
    canvas.RoundedRect(x + 0.5, y + 0.5, w - 1, h - 1, radius);
    canvas.SetColour(kEdgeDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    canvas.RoundedRect(x + 2.5, y + 2.5, w - 5, h - 5, radius - 2);
    canvas.SetColour(kGlow.WithAlpha(0.75));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    canvas.RoundedRect(x + 5, y + 5, w - 10, h - 10, radius - 4);
    canvas.SetColour(kGold.WithAlpha(0.25));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Well(const Canvas& canvas, double x, double y, double w, double h, const Colour& fill) {
    cairo_t* cr = canvas.cr();
    // One unit larger on each side, so it remains as a dark rim once the fill covers its middle.
    canvas.RoundedRect(x - 1, y - 1, w + 2, h + 2, 6);
    canvas.SetColour(kEdgeDark);
    cairo_fill(cr);
    canvas.RoundedRect(x, y, w, h, 5);
    canvas.SetColour(fill);
    cairo_fill(cr);
    canvas.RoundedRect(x + 0.5, y + 0.5, w - 1, h - 1, 5);
    canvas.SetColour(kGlow.WithAlpha(0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void PanelBackground(const Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    cairo_rectangle(cr, 0, 0, w, h);
    canvas.VerticalGradient(0, h, kPanelTop, kPanelBottom);
    cairo_fill(cr);
    // A faint glow from the top, like lantern light.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(w / 2, -h * 0.2, 0, w / 2, -h * 0.2, h * 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.3, 1.0, 0.55, 0.16);
    // Zero alpha matters here: cairo extends the last colour outward. At h = 500 the glow ends at
    // y = -100 + 450 = 350.
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.3, 1.0, 0.55, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    CarvedFrame(canvas, 0, 0, w, h, 10);
}

void PanelTitle(const Canvas& canvas, const std::string& title, double centreY) {
    canvas.EmbossedText(title, canvas.width() / 2.0, centreY, 22, FontStyle::SansBold, kGold);
}

void Label(const Canvas& canvas, const std::string& text, double x, double centreY, double size,
           Align align) {
    canvas.EmbossedText(text, x, centreY, size, FontStyle::SansBold, kGlow, align);
}

} // namespace datagen::look
