#include "Fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace datagen {
namespace {

struct FaceSpec {
    const char* family;
    const char* style;
};

constexpr std::array<FaceSpec, 3> kSpecs{{
    {"Liberation Sans", "Bold"},
    {"Liberation Sans", "Regular"},
    {"Liberation Serif", "Bold"},
}};

[[noreturn]] void MissingFont(const FaceSpec& spec) {
    std::cerr << "lumavale-data: the font \"" << spec.family << ' ' << spec.style
              << "\" is not installed; install the Debian package fonts-liberation2\n";
    std::exit(1);
}

// Finds the file of exactly this family and style; a fontconfig substitute
// would silently change the lettering, so it counts as missing.
std::string FindFontFile(const FaceSpec& spec) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(spec.family));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(spec.style));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(family), spec.family) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match)
        FcPatternDestroy(match);
    if (file.empty())
        MissingFont(spec);
    return file;
}

cairo_font_face_t* LoadFace(const FaceSpec& spec) {
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0)
        MissingFont(spec);
    FT_Face face = nullptr;
    if (FT_New_Face(library, FindFontFile(spec).c_str(), 0, &face) != 0)
        MissingFont(spec);
    // The faces live for the whole run of the tool.
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

} // namespace

cairo_font_face_t* Fonts::Face(FontStyle style) {
    static std::array<cairo_font_face_t*, kSpecs.size()> faces{};
    const auto index = static_cast<std::size_t>(style);
    if (!faces[index])
        faces[index] = LoadFace(kSpecs[index]);
    return faces[index];
}

} // namespace datagen
