#include "ContactSheet.h"

#include "Canvas.h"
#include "Fail.h"

#include <algorithm>
#include <map>

namespace datagen {
namespace {

constexpr int kSheetWidth = 1600;
constexpr int kMargin = 12;
constexpr std::uint32_t kBackdrop = 0x33403C;

// A cairo surface holding the image with its mask applied.
cairo_surface_t* ToSurface(const ArtImage& image) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
            const std::uint32_t alpha = image.HasMask() ? 255u - image.mask[i] : 255u;
            const std::uint32_t rgb = image.pixels[i];
            auto pre = [&](int shift) { return (((rgb >> shift) & 0xFF) * alpha + 127) / 255; };
            row[x] = (alpha << 24) | (pre(16) << 16) | (pre(8) << 8) | pre(0);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

void Paint(const Canvas& sheet, const ArtImage& image, double x, double y, double scale) {
    cairo_surface_t* surface = ToSurface(image);
    cairo_t* cr = sheet.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

double ScaleFor(const ArtImage& image) {
    return image.width > 420 ? 0.5 : 1.0;
}

// Lays out rows of frames; returns the height used. Draws only when a
// canvas is given, so the same walk first measures the sheet.
int Layout(const std::vector<ArtClip>& clips, const Canvas* sheet) {
    int y = kMargin;
    for (const ArtClip& clip : clips) {
        if (sheet)
            sheet->Text(clip.path, kMargin, y + 8, 13, FontStyle::SansBold, Colour::Rgb(0xE8F0E0),
                        Align::Left);
        y += 20;
        for (const auto& block : clip.blocks) {
            int x = kMargin;
            int rowHeight = 0;
            for (const ArtFrame& frame : block) {
                const ArtImage& image = clip.images.at(static_cast<std::size_t>(frame.image));
                const double scale = ScaleFor(image);
                const int w = static_cast<int>(image.width * scale);
                const int h = static_cast<int>(image.height * scale);
                if (x + w > kSheetWidth - kMargin && x > kMargin) {
                    x = kMargin;
                    y += rowHeight + 4;
                    rowHeight = 0;
                }
                if (sheet) {
                    Paint(*sheet, image, x, y, scale);
                    if (frame.action == kStop) {
                        cairo_rectangle(sheet->cr(), x + 0.5, y + h + 1.5, w - 1, 1);
                        sheet->SetColour(Colour::Rgb(0xFF5050));
                        cairo_fill(sheet->cr());
                    }
                }
                x += w + 4;
                rowHeight = std::max(rowHeight, h + 4);
            }
            y += rowHeight + 4;
        }
        y += 6;
    }
    return y + kMargin;
}

void WritePng(const Canvas& canvas, const std::string& path) {
    cairo_surface_flush(canvas.surface());
    if (cairo_surface_write_to_png(canvas.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        Fail("cannot write " + path);
}

const ArtClip* Find(const std::vector<ArtClip>& clips, const std::string& path) {
    for (const ArtClip& clip : clips) {
        if (clip.path == path)
            return &clip;
    }
    return nullptr;
}

} // namespace

void WriteContactSheet(const std::vector<ArtClip>& clips, const std::string& path) {
    Canvas sheet(kSheetWidth, Layout(clips, nullptr));
    sheet.Fill(Colour::Rgb(kBackdrop));
    Layout(clips, &sheet);
    WritePng(sheet, path);
}

void WriteShowcase(const std::vector<ArtClip>& clips, const std::string& path) {
    constexpr int kCell = 50;
    constexpr int kColumns = 20;
    Canvas sheet(kColumns * kCell + 2 * kMargin, 480);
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
        const int top = y + (n / kColumns) * kCell;
        if (shadow)
            Paint(sheet, shadow->images[0], x, top, 1.0);
        Paint(sheet, piece->images[0], x, top, 1.0);
    }
    y += 2 * kCell + 10;
    for (const char* turning : {"clp/set01/000.clp", "clp/set01/024.clp", "clp/set01/019.clp"}) {
        const ArtClip* piece = Find(clips, turning);
        if (!piece)
            continue;
        for (std::size_t f = 0; f < piece->images.size(); ++f) {
            const int x = kMargin + static_cast<int>(f) * kCell;
            if (shadow)
                Paint(sheet, shadow->images[f % shadow->images.size()], x, y, 1.0);
            Paint(sheet, piece->images[f], x, y, 1.0);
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
        if (x + image.width > sheet.width() - kMargin) {
            x = kMargin;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        for (const auto& state : button->blocks) {
            Paint(sheet, button->images.at(static_cast<std::size_t>(state.at(0).image)), x,
                  y + rowHeight * 0, 1.0);
            x += image.width + 4;
        }
        x += 14;
        rowHeight = std::max(rowHeight, image.height);
    }
    WritePng(sheet, path);
}

} // namespace datagen
