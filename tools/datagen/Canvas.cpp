/*
 * Wraps a Cairo surface and its context, offers shapes and lettering on it, and turns the result
 * into stored images. Cairo keeps colours premultiplied by their opacity while ArtImage keeps
 * plain colours with an inverted mask, so Draw converts one way and ReadPixel, used by the To...
 * methods, the other. The path, font and source colour live in the shared context: some helpers
 * only add a path or set a source, and the caller then fills or strokes.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace datagen {
namespace {

struct Pixel {
    std::uint32_t rgb;
    int alpha;
};

// Returns the plain colour and the opacity of one pixel; x and y must lie inside the surface. A
// fully transparent pixel has no colour to recover and would divide by zero below, so it comes
// back as zeros.
Pixel ReadPixel(cairo_surface_t* surface, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t argb;
    std::copy_n(data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4,
                reinterpret_cast<unsigned char*>(&argb));
    const int alpha = static_cast<int>(argb >> 24);
    if (alpha == 0)
        return {0, 0};
    // Cairo stores premultiplied colour; undo it for stored pixels.
    auto channel = [&](int shift) {
        const int v = static_cast<int>((argb >> shift) & 0xFF);
        // Adding half the divisor rounds to nearest: a stored 64 at opacity 128 gives (16320 + 64)
        // / 128 = 128.
        return static_cast<std::uint32_t>(std::min(255, (v * 255 + alpha / 2) / alpha));
    };
    return {(channel(16) << 16) | (channel(8) << 8) | channel(0), alpha};
}

// Black pixels and an empty mask, which HasMask reads as fully opaque.
ArtImage Blank(int width, int height) {
    ArtImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    return image;
}

} // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Without metric hinting, advances are not rounded to whole pixels, so centring works from the
    // true text width.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    // The context has taken its own copy of the options, so they can go.
    cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::SetColour(const Colour& c) const {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void Canvas::Fill(const Colour& c) const {
    cairo_save(cr_);
    // SOURCE replaces what is there, opacity included, where the default operator would blend a
    // translucent colour over it. The restore brings the default back for later drawing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    SetColour(c);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::RoundedRect(double x, double y, double w, double h, double radius) const {
    // A radius above half a side would make the corner arcs overlap: 80 x 32 with radius 20 is
    // drawn with 16.
    radius = std::min({radius, w / 2, h / 2});
    // Starts a separate outline, so no line is drawn from wherever the path last ended. The method
    // only adds the shape; painting it is up to the caller.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr_, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr_, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::VerticalGradient(double y0, double y1, const Colour& top, const Colour& bottom) const {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, pattern);
    // The context holds its own reference to the pattern, so this only gives up ours. Above y0 and
    // below y1 the end colours simply continue.
    cairo_pattern_destroy(pattern);
}

// Measures the advance, not the ink, which is the same width PlaceText aligns by. It leaves the
// context set to this font and size.
double Canvas::TextWidth(const std::string& text, double size, FontStyle style) const {
    cairo_set_font_face(cr_, Fonts::Face(style));
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    return extents.x_advance;
}

// Adds the letters to the current path as outlines, so callers can stroke them as well as fill
// them. Callers clear the path first, or older shapes would be painted along.
void Canvas::PlaceText(const std::string& text, double x, double centreY, double size,
                       FontStyle style, Align align) const {
    cairo_set_font_face(cr_, Fonts::Face(style));
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    // Centre on the cap height so labels with and without descenders line up.
    cairo_text_extents_t caps;
    cairo_text_extents(cr_, "H", &caps);
    double left = x;
    if (align == Align::Center)
        left = x - extents.x_advance / 2;
    else if (align == Align::Right)
        left = x - extents.x_advance;
    // The bearing of the H is negative because its top lies above the baseline. With a bearing of
    // -10 and centreY 20 the baseline lands at 25 and the top of the capitals at 15.
    cairo_move_to(cr_, left, centreY - caps.y_bearing / 2);
    cairo_text_path(cr_, text.c_str());
}

void Canvas::Text(const std::string& text, double x, double centreY, double size, FontStyle style,
                  const Colour& colour, Align align) const {
    cairo_new_path(cr_);
    PlaceText(text, x, centreY, size, style, align);
    SetColour(colour);
    cairo_fill(cr_);
}

void Canvas::EmbossedText(const std::string& text, double x, double centreY, double size,
                          FontStyle style, const Colour& colour, Align align) const {
    // The outline grows with the lettering but never gets thinner than 1.5: size 9 gives 1.5, size
    // 18 gives 2.
    const double outline = std::max(1.5, size / 9);
    cairo_save(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr_);
    // The layers go from back to front: a displaced translucent shadow, a darker outline, then the
    // gradient face. The face must come last, as it covers the inner half of the outline stroke
    // and keeps the letters from looking thin.
    PlaceText(text, x + 1, centreY + 1.5, size, style, align);
    SetColour({0, 0, 0, 0.55});
    cairo_set_line_width(cr_, outline * 2);
    cairo_stroke_preserve(cr_);
    cairo_fill(cr_);
    cairo_new_path(cr_);
    PlaceText(text, x, centreY, size, style, align);
    SetColour(colour.Darker(0.75));
    cairo_set_line_width(cr_, outline);
    cairo_stroke_preserve(cr_);
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(0, centreY - size / 2, 0, centreY + size / 2);
    const Colour top = colour.Lighter(0.35);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, colour.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, colour.r, colour.g, colour.b, colour.a);
    cairo_set_source(cr_, pattern);
    cairo_fill(cr_);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr_);
}

void Canvas::Draw(const ArtImage& image, double x, double y, double scale) const {
    cairo_surface_t* source =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    for (int row = 0; row < image.height; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(row) * stride);
        for (int col = 0; col < image.width; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * image.width + col;
            // Only the mask decides what is transparent here; a key colour in the pixels is not
            // looked at. Mask 127 means opacity 128, and a channel of 200 is then stored as (25600
            // + 127) / 255 = 100.
            const std::uint32_t alpha = image.HasMask() ? 255u - image.mask[i] : 255u;
            const std::uint32_t rgb = image.pixels[i];
            auto pre = [&](int shift) { return (((rgb >> shift) & 0xFF) * alpha + 127) / 255; };
            out[col] = (alpha << 24) | (pre(16) << 16) | (pre(8) << 8) | pre(0);
        }
    }
    // The pixels were written behind Cairo's back, so it has to be told before it reads them.
    cairo_surface_mark_dirty(source);
    cairo_save(cr_);
    // Translating before scaling keeps x and y in canvas pixels whatever the scale is.
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(source);
}

ArtImage Canvas::ToOpaque() const {
    // Finishes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface_);
    ArtImage image = Blank(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Pixel p = ReadPixel(surface_, x, y);
            // Premultiplied over black: scale the colour by its opacity.
            auto channel = [&](int shift) {
                return (((p.rgb >> shift) & 0xFF) * static_cast<std::uint32_t>(p.alpha) + 127) /
                       255;
            };
            image.pixels[static_cast<std::size_t>(y) * width_ + x] =
                (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
    return image;
}

ArtImage Canvas::ToMasked(std::uint32_t fill) const {
    cairo_surface_flush(surface_);
    ArtImage image = Blank(width_, height_);
    image.mask.resize(image.pixels.size());
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Pixel p = ReadPixel(surface_, x, y);
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            image.pixels[i] = p.alpha == 0 ? fill : p.rgb;
            // The stored mask runs against opacity: opacity 255 becomes 0 and opacity 0 becomes
            // 255.
            image.mask[i] = static_cast<std::uint8_t>(255 - p.alpha);
        }
    }
    return image;
}

ArtImage Canvas::ToKeyed(std::uint32_t key) const {
    // Using the key as the fill colour already gives each fully transparent pixel the key. What
    // remains is to keep visible pixels off it.
    ArtImage image = ToMasked(key);
    image.exact = true;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // A visible pixel that happens to equal the key would count as a hole.
        if (image.mask[i] != 255 && image.pixels[i] == key)
            image.pixels[i] ^= 0x000100;
    }
    return image;
}

} // namespace datagen
