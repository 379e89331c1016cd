/*
 * Builds the fallback styles of rich-text words; the shadow style is the default one with only its
 * text colour replaced, so both share face and size.
 */
#include "framework/richtext/AScrollWord.h"

#include <cstring>

TextStyle ScrollTextDefaultStyle() {
    TextStyle style{};
    style.textColor = 0x004129;
    style.backColor = 0xFFFFFF;
    style.flags = 1;
    style.charset = 1;
    style.sizePt = 16;
    std::strncpy(style.face, "Arial", sizeof style.face - 1);
    style.face[sizeof style.face - 1] = '\0';
    return style;
}

TextStyle AScrollWord::ScrollTextDefaultShadowStyle() {
    TextStyle style = ScrollTextDefaultStyle();
    style.textColor = 0xFFFFFF;
    return style;
}
