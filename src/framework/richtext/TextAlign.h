#pragma once

// Alignment of a rich-text line, and the mode argument of AScrollText::SetText
// and the text boxes. The numbers are stored in documents' callers as ints.
enum class TextAlign : int {
    Left = 0,      // starts at the left edge; wrapped lines are stretched like Justify
    Justify = 1,   // every line but a paragraph's last is stretched to the view width
    Center = 2,    // centred
    LeftClip = 3,  // no wrapping: a paragraph is one line, cut at the right edge
    Right = 4,     // ends at the right edge
    RightClip = 5, // no wrapping; right-aligned while it fits, else from the left edge
};

// Where the smaller of a paragraph's text and its picture sits in the line height.
enum class PicturePlace : int { Up = 0, Down = 1, Center = 2 };

inline bool IsClipMode(int mode) {
    return mode == static_cast<int>(TextAlign::LeftClip) ||
           mode == static_cast<int>(TextAlign::RightClip);
}
