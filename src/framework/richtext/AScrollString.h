#pragma once

#include "framework/richtext/AScrollWord.h"
#include "framework/richtext/TextAlign.h"

#include <vector>

// One laid-out line of a rich-text view; it owns its words.
struct AScrollString {
    std::vector<AScrollWord> words; // left to right
    // Start offset plus every word's width plus one blank after each word.
    int width = 0;
    int height = 0;
    TextAlign align = TextAlign::Justify;
    PicturePlace picturePlace = PicturePlace::Up;
    bool tallerThanPicture = false; // the paragraph's text is taller than its picture
    int indent = 0;                 // pixels right of the alignment origin
    int spacing = 5;                // added after each word of non-zero width when drawn
};
