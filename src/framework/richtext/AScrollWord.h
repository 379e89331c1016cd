#pragma once

#include "framework/image/TextStyle.h"

#include <string>

// The style a rich-text view starts with when it is given none: 16 pt bold
// Arial, dark green on white.
TextStyle ScrollTextDefaultStyle();

// One word or picture of a laid-out rich-text line.
struct AScrollWord {
    bool isPicture = false;
    std::string text; // the characters, or the picture's name
    TextStyle style = ScrollTextDefaultStyle();
    TextStyle shadowStyle = ScrollTextDefaultShadowStyle();
    int width = 0;
    bool shadow = false;

    static TextStyle ScrollTextDefaultShadowStyle();
};
