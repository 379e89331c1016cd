#pragma once

#include "ArtClip.h"
#include "Fonts.h"

#include <cairo.h>
#include <cstdint>
#include <string>

namespace datagen {

// 0xRRGGBB colour with an opacity, the currency of the drawing helpers.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    static Colour Rgb(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                alpha};
    }
    Colour Mixed(const Colour& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
                a + (other.a - a) * t};
    }
    Colour Lighter(double t) const { return Mixed({1, 1, 1, a}, t); }
    Colour Darker(double t) const { return Mixed({0, 0, 0, a}, t); }
    Colour WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

enum class Align { Left, Center, Right };

// A transparent ARGB drawing surface with the few shapes and the lettering
// the art needs, and the conversions into stored images.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void SetColour(const Colour& c) const;
    void Fill(const Colour& c) const;
    void RoundedRect(double x, double y, double w, double h, double radius) const;
    // A vertical gradient between two colours over [y0, y1].
    void VerticalGradient(double y0, double y1, const Colour& top, const Colour& bottom) const;

    // Lettering with its baseline placed so the text's ink is centred on
    // centreY; x is the left edge, centre or right edge by align.
    void Text(const std::string& text, double x, double centreY, double size, FontStyle style,
              const Colour& colour, Align align = Align::Center) const;
    // The same with a soft dark outline and drop shadow so it reads on any
    // background.
    void EmbossedText(const std::string& text, double x, double centreY, double size,
                      FontStyle style, const Colour& colour, Align align = Align::Center) const;
    double TextWidth(const std::string& text, double size, FontStyle style) const;
    // Paints a stored image, mask applied, with its top-left corner at (x, y).
    void Draw(const ArtImage& image, double x, double y, double scale = 1.0) const;

    // Every pixel opaque, composed over black.
    ArtImage ToOpaque() const;
    // Colours with a mask from the alpha; fully transparent pixels take the
    // fill colour so JPEG edges do not bleed a foreign colour.
    ArtImage ToMasked(std::uint32_t fill) const;
    // Raw colours with a mask; fully transparent pixels hold exactly the key
    // colour and no visible pixel does, so pixel hit tests see the shape.
    ArtImage ToKeyed(std::uint32_t key) const;

private:
    void PlaceText(const std::string& text, double x, double centreY, double size, FontStyle style,
                   Align align) const;

    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace datagen
