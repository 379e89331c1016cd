#pragma once

#include <cairo.h>
#include <string>

namespace datagen {

// The faces the lettering uses.
enum class FontStyle { SansBold };

// The lettering faces, loaded from the installed Liberation fonts through
// fontconfig and FreeType so that every build draws the same glyphs. A
// missing family stops the tool with a message naming the package.
class Fonts {
public:
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    static cairo_font_face_t* Face(FontStyle style);

private:
    Fonts() = default;
};

} // namespace datagen
