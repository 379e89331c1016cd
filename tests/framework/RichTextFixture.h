#pragma once

#include "framework/image/OBitmap.h"
#include "framework/image/TextStyle.h"
#include "framework/richtext/AScrollText.h"
#include "platform/headless/HeadlessPlatform.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace richtext {

constexpr int kInk = 0x000000;
constexpr int kPaper = 0xFFFFFF;

// Black regular text on white in the test font.
inline TextStyle PlainStyle(int sizePt = 10) {
    TextStyle style{};
    style.textColor = kInk;
    style.backColor = kPaper;
    style.flags = 0;
    style.charset = 1;
    style.sizePt = sizePt;
    std::strncpy(style.face, "Arial", sizeof style.face - 1);
    return style;
}

struct Extent {
    int width = 0;
    int height = 0;
};

inline Extent Measure(const TextStyle& style, const std::string& text) {
    OBitmap scratch(1, 1, nullptr);
    const TextStyle kept = g_textStyle;
    g_textStyle = style;
    Extent extent;
    scratch.GetTextExtent(text.c_str(), &extent.width, &extent.height);
    g_textStyle = kept;
    return extent;
}

// Every rich-text test measures and draws with the headless fixed-metrics font.
class RichTextTest : public ::testing::Test {
protected:
    platform::HeadlessPlatform platform = platform::HeadlessPlatform::install();
};

inline std::unique_ptr<AScrollText> MakeView(const TextStyle& style, int width, int height = 400) {
    return std::make_unique<AScrollText>(&style, 0, 0, width, height, "", 0, false, 0x808080);
}

// A word as "[text]" followed by what sets it apart from `base`: b, i, u
// (flags), ~ (shadow), ! (inverse colours), @N (size) or pic.
inline std::string DescribeWord(const AScrollWord& word, const TextStyle& base) {
    std::string out = "[" + word.text + "]";
    if (word.isPicture) {
        return out + "pic";
    }
    if (word.style.flags & TextBold) {
        out += "b";
    }
    if (word.style.flags & TextItalic) {
        out += "i";
    }
    if (word.style.flags & TextUnderline) {
        out += "u";
    }
    if (word.shadow) {
        out += "~";
    }
    if (word.style.textColor == base.backColor && word.style.backColor == base.textColor) {
        out += "!";
    }
    if (word.style.sizePt != base.sizePt) {
        out += "@" + std::to_string(word.style.sizePt);
    }
    return out;
}

// One string per line, its words separated by blanks.
inline std::vector<std::string> DescribeLines(const AScrollText& view, const TextStyle& base) {
    std::vector<std::string> described;
    for (const AScrollString& line : view.lines) {
        std::string text;
        for (const AScrollWord& word : line.words) {
            text += (text.empty() ? "" : " ") + DescribeWord(word, base);
        }
        described.push_back(text);
    }
    return described;
}

} // namespace richtext
