// The real fonts: fontconfig finds the face, FreeType measures and draws it.
// The game names Windows faces; "Arial", "Times New Roman" and "Courier New"
// (in any case) are served by their metric-compatible Liberation families, so
// text wraps and fits where it was laid out to. Without those families the
// layout would silently change, so their absence is a fatal error naming the
// package that brings them. Other names take fontconfig's best match.
//
// Metrics follow what the game's original platform reported: the em size is
// the requested pixel height, the height is the scaled Windows ascent plus
// descent, and a text's width is the sum of its hinted advances without
// kerning. Glyphs are antialiased; bold and italic come from the family's own
// faces (nothing is synthesised). Faces stay open once loaded; the window's
// thread is the only user.

#include "platform/sdl/FreeTypeFonts.h"

#include "platform/Codepage.h"
#include "platform/Shell.h"
#include "platform/sdl/LeakSuppressions.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <map>
#include <tuple>
#include <utility>

namespace platform {

namespace {

constexpr const char* FontPackage = "fonts-liberation2";

struct MetricAlias {
    const char* face;
    const char* family;
};

constexpr MetricAlias MetricAliases[] = {
    {"arial", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool sameName(const std::string& a, const std::string& b) {
    return lowerCase(a) == lowerCase(b);
}

// The family that must serve a face, or nothing when any match will do.
const char* requiredFamily(const std::string& face) {
    const std::string lowered = lowerCase(face);
    for (const MetricAlias& alias : MetricAliases) {
        if (lowered == alias.face || lowered == lowerCase(alias.family)) {
            return alias.family;
        }
    }
    return nullptr;
}

// Rounds value × numerator / denominator to the nearest integer, halves up.
int scaleRounded(long value, long numerator, long denominator) {
    const long scaled = value * numerator * 2;
    return static_cast<int>(scaled >= 0 ? (scaled + denominator) / (2 * denominator)
                                        : -((-scaled + denominator) / (2 * denominator)));
}

struct FaceFile {
    std::string path;
    int index = 0;
};

struct LineMetrics {
    int ascent = 0;
    int descent = 0;
};

class FreeTypeFonts final : public Fonts {
public:
    FreeTypeFonts() = default;
    FreeTypeFonts(const FreeTypeFonts&) = delete;
    FreeTypeFonts& operator=(const FreeTypeFonts&) = delete;

    ~FreeTypeFonts() override {
        for (auto& entry : faces_) {
            FT_Done_Face(entry.second);
        }
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }

    std::optional<Size> measure(const Font& font, std::string_view text) override {
        SizedFace* sized = openSized(font);
        if (sized == nullptr) {
            return std::nullopt;
        }
        int width = 0;
        for (char byte : text) {
            width += advance(*sized, static_cast<unsigned char>(byte));
        }
        return Size{width, sized->line.ascent + sized->line.descent};
    }

    bool draw(const PixelRows& target, const Font& font, int textColor, int backColor, int x, int y,
              std::string_view text) override {
        SizedFace* sized = openSized(font);
        if (sized == nullptr) {
            return false;
        }
        const int height = sized->line.ascent + sized->line.descent;
        const int baseline = y + sized->line.ascent;
        int penX = x;
        for (char byte : text) {
            const int width = advance(*sized, static_cast<unsigned char>(byte));
            FillRect(target, penX, y, penX + width, y + height, backColor);
            penX += width;
        }
        penX = x;
        for (char byte : text) {
            const auto c = static_cast<unsigned char>(byte);
            drawGlyph(target, sized->face, c, penX, baseline, textColor);
            penX += advance(*sized, c);
        }
        if (font.underline) {
            drawUnderline(target, sized->face, font.pixelHeight, x, penX, baseline, y + height,
                          textColor);
        }
        return true;
    }

private:
    // A face at one pixel size, with what measuring needs of it kept: text
    // is measured word by word, and loading a hinted glyph for its advance
    // costs far more than the lookup.
    struct SizedFace {
        FT_Face face = nullptr;
        FT_Size size = nullptr;
        LineMetrics line;
        std::array<int, 256> advances{}; // of each cp1252 byte; -1 until loaded
    };

    SizedFace* openSized(const Font& font) {
        FT_Face face = open(font);
        if (face == nullptr || font.pixelHeight <= 0) {
            return nullptr;
        }
        const auto key = std::make_pair(face, font.pixelHeight);
        auto found = sized_.find(key);
        if (found != sized_.end()) {
            FT_Activate_Size(found->second.size);
            return &found->second;
        }
        FT_Size size = nullptr;
        if (FT_New_Size(face, &size) != 0) {
            return nullptr;
        }
        if (FT_Activate_Size(size) != 0 ||
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.pixelHeight)) != 0) {
            FT_Done_Size(size);
            return nullptr;
        }
        SizedFace sized;
        sized.face = face;
        sized.size = size;
        sized.line = lineMetrics(face, font.pixelHeight);
        sized.advances.fill(-1);
        return &sized_.emplace(key, sized).first->second;
    }

    static int advance(SizedFace& sized, unsigned char byte) {
        int& known = sized.advances[byte];
        if (known < 0) {
            known = FT_Load_Glyph(sized.face, glyphOf(sized.face, byte), FT_LOAD_DEFAULT) == 0
                        ? static_cast<int>((sized.face->glyph->advance.x + 32) >> 6)
                        : 0;
        }
        return known;
    }

    FT_Face open(const Font& font) {
        if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return nullptr;
        }
        const FaceFile file = resolve(font);
        if (file.path.empty()) {
            return nullptr;
        }
        const auto key = std::make_tuple(file.path, file.index);
        auto found = faces_.find(key);
        if (found != faces_.end()) {
            return found->second;
        }
        FT_Face face = nullptr;
        if (FT_New_Face(library_, file.path.c_str(), file.index, &face) != 0) {
            return nullptr;
        }
        faces_.emplace(key, face);
        return face;
    }

    // The font file for the face and style, from fontconfig; a fatal error
    // when a face with a metric-compatible family cannot get it.
    FaceFile resolve(const Font& font) {
        const auto key = std::make_tuple(lowerCase(font.face), font.bold, font.italic);
        auto found = files_.find(key);
        if (found != files_.end()) {
            return found->second;
        }
        const char* required = requiredFamily(font.face);
        const std::string family = required != nullptr ? required : font.face;
        std::string matchedFamily;
        FaceFile file = match(family, font.bold, font.italic, matchedFamily);
        if (file.path.empty() || (required != nullptr && !sameName(matchedFamily, required))) {
            failMissing(font.face, family);
            return {};
        }
        files_.emplace(key, file);
        return file;
    }

    static FaceFile match(const std::string& family, bool bold, bool italic,
                          std::string& matchedFamily) {
        FaceFile file;
        if (!FcInit()) {
            return file;
        }
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* matched = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (matched == nullptr) {
            return file;
        }
        FcChar8* path = nullptr;
        FcChar8* name = nullptr;
        int index = 0;
        if (FcPatternGetString(matched, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetString(matched, FC_FAMILY, 0, &name) == FcResultMatch) {
            file.path = reinterpret_cast<const char*>(path);
            matchedFamily = reinterpret_cast<const char*>(name);
            if (FcPatternGetInteger(matched, FC_INDEX, 0, &index) == FcResultMatch) {
                file.index = index;
            }
        }
        FcPatternDestroy(matched);
        return file;
    }

    static void failMissing(const std::string& face, const std::string& family) {
        shell().messageBox("Error", "Error: font \"" + family + "\" for \"" + face +
                                        "\" not found!\nPlease install the package " + FontPackage +
                                        ".");
        shell().exit(255);
    }

    static LineMetrics lineMetrics(FT_Face face, int pixelHeight) {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const long units = face->units_per_EM > 0 ? face->units_per_EM : 2048;
        if (os2 != nullptr && os2->version != 0xFFFF) {
            return {scaleRounded(os2->usWinAscent, pixelHeight, units),
                    scaleRounded(os2->usWinDescent, pixelHeight, units)};
        }
        return {scaleRounded(face->ascender, pixelHeight, units),
                scaleRounded(-face->descender, pixelHeight, units)};
    }

    static FT_UInt glyphOf(FT_Face face, unsigned char byte) {
        return FT_Get_Char_Index(face, cp1252ToUnicode(byte));
    }

    static void drawGlyph(const PixelRows& target, FT_Face face, unsigned char byte, int penX,
                          int baseline, int color) {
        if (FT_Load_Glyph(face, glyphOf(face, byte), FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            return;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            return;
        }
        const int left = penX + face->glyph->bitmap_left;
        const int top = baseline - face->glyph->bitmap_top;
        for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
            const unsigned char* coverage = bitmap.buffer + std::ptrdiff_t{row} * bitmap.pitch;
            for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                blendPixel(target, left + column, top + row, color, coverage[column]);
            }
        }
    }

    static void drawUnderline(const PixelRows& target, FT_Face face, int pixelHeight, int left,
                              int right, int baseline, int cellBottom, int color) {
        const long units = face->units_per_EM > 0 ? face->units_per_EM : 2048;
        const int thickness =
            std::max(1, scaleRounded(face->underline_thickness, pixelHeight, units));
        const int offset = std::max(1, scaleRounded(-face->underline_position, pixelHeight, units));
        const int top = std::min(baseline + offset - thickness / 2, cellBottom - thickness);
        FillRect(target, left, top, right, top + thickness, color);
    }

    static void blendPixel(const PixelRows& target, int x, int y, int color, int coverage) {
        if (coverage == 0 || x < 0 || y < 0 || x >= target.width || y >= target.height) {
            return;
        }
        std::uint8_t* pixel = target.row(y) + static_cast<std::ptrdiff_t>(x) * 3;
        for (int channel = 0; channel < 3; ++channel) {
            const int over = (color >> (8 * channel)) & 0xFF;
            const int under = pixel[channel];
            const int delta = (over - under) * coverage;
            pixel[channel] =
                static_cast<std::uint8_t>(under + (delta >= 0 ? delta + 127 : delta - 127) / 255);
        }
    }

    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, int>, FT_Face> faces_;
    std::map<std::tuple<std::string, bool, bool>, FaceFile> files_;
    std::map<std::pair<FT_Face, int>, SizedFace> sized_;
};

} // namespace

std::unique_ptr<Fonts> makeFreeTypeFonts() {
    return std::make_unique<FreeTypeFonts>();
}

} // namespace platform

// Sanitizer builds: see LeakSuppressions.h. The reserved name is the one
// LeakSanitizer calls.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return platform::ThirdPartyLeaks;
}
