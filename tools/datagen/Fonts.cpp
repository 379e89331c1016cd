/*
 * Finds, loads and caches the lettering faces. Fonts::Face turns the style into an index for the
 * single Registry, which on the first request has FindFontFile locate the file, opens it with
 * FreeType and wraps it for cairo; later requests return the cached face. A font that cannot be
 * found or opened ends the process through MissingFont.
 */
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

struct FaceName {
    const char* family;
    const char* style;
};

// In the order of FontStyle.
constexpr std::array<FaceName, 1> kFaces{{
    {"Liberation Sans", "Bold"},
}};

[[noreturn]] void MissingFont(const FaceName& wanted) {
    std::cerr << "lumavale-data: the font \"" << wanted.family << ' ' << wanted.style
              << "\" is not installed; install the Debian package fonts-liberation2\n";
    std::exit(1);
}

// Finds the file of exactly this family and style; a fontconfig substitute
// would silently change the lettering, so it counts as missing.
std::string FindFontFile(const FaceName& wanted) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(wanted.style));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFontMatch returns the nearest font it has instead of failing, which is why the family name
    // is compared below.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(family), wanted.family) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The path belongs to match, so it must be copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match)
        FcPatternDestroy(match);
    if (file.empty())
        MissingFont(wanted);
    return file;
}

// The loaded faces, released at exit so leak checkers see a clean run.
class Registry {
public:
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    static Registry& Get() {
        static Registry registry;
        return registry;
    }

    // The registry keeps ownership of the returned face; a caller must not destroy it.
    cairo_font_face_t* Face(std::size_t index) {
        if (!faces_[index])
            faces_[index] = Load(kFaces[index], ftFaces_[index]);
        return faces_[index];
    }

private:
    Registry() = default;
    // Runs at normal exit, also when MissingFont ends the process during a load, so slots may
    // still be null. The order matters: the cairo faces use the FreeType faces and go first, then
    // cairo's own caches, then the FreeType faces, and last the library they came from.
    ~Registry() {
        for (cairo_font_face_t* face : faces_) {
            if (face)
                cairo_font_face_destroy(face);
        }
        cairo_debug_reset_static_data();
        for (FT_Face face : ftFaces_) {
            if (face)
                FT_Done_Face(face);
        }
        if (library_)
            FT_Done_FreeType(library_);
        FcFini();
    }

    // The FreeType face is written straight into the registry's slot, because cairo does not take
    // ownership of it and it must outlive the cairo face.
    cairo_font_face_t* Load(const FaceName& wanted, FT_Face& face) {
        if (!library_ && FT_Init_FreeType(&library_) != 0)
            MissingFont(wanted);
        if (FT_New_Face(library_, FindFontFile(wanted).c_str(), 0, &face) != 0)
            MissingFont(wanted);
        return cairo_ft_font_face_create_for_ft_face(face, 0);
    }

    FT_Library library_ = nullptr;
    std::array<FT_Face, kFaces.size()> ftFaces_{};
    std::array<cairo_font_face_t*, kFaces.size()> faces_{};
};

} // namespace

cairo_font_face_t* Fonts::Face(FontStyle style) {
    // The index is not range checked, so each FontStyle value needs its entry in kFaces.
    return Registry::Get().Face(static_cast<std::size_t>(style));
}

} // namespace datagen
