#include "framework/richtext/ScrollTextLayout.h"

#include <algorithm>

namespace {

// Gap in front of the text beside a picture that opens a line.
constexpr int kPictureGap = 5;

} // namespace

ScrollTextLayout::ScrollTextLayout(AScrollText& view, const TextStyle& savedStyle, int mode)
    : view_(view), savedStyle_(savedStyle), viewWidth_(view.width), mode_(mode) {}

void ScrollTextLayout::LayOutParagraph(MarkupParagraph& paragraph) {
    lineHeight_ = 0;
    place_ = PicturePlace::Center;
    taller_ = false;
    paragraphIndent_ = 0;
    while (!paragraph.Empty()) {
        BuildLine(paragraph);
    }
    // A paragraph's last line is never stretched.
    if (!view_.lines.empty()) {
        view_.lines.back().spacing = view_.BlankWidth(view_.currentStyle);
    }
}

void ScrollTextLayout::BuildLine(MarkupParagraph& paragraph) {
    AScrollString line;
    lineWidth_ = paragraphIndent_;
    pictureLine_ = false;
    wordCount_ = 0;
    // The first item is read even when the paragraph indent leaves no room,
    // so that every line takes at least one item and the layout ends.
    while ((IsClipMode(mode_) || lineWidth_ < viewWidth_ || wordCount_ == 0) &&
           !paragraph.Empty()) {
        const std::optional<Item> item = view_.ReadItem(paragraph, mode_, savedStyle_);
        if (!item) {
            break;
        }
        if (Place(*item, paragraph, line)) {
            return;
        }
    }
    CloseLine(line);
}

bool ScrollTextLayout::Place(const Item& item, MarkupParagraph& paragraph, AScrollString& line) {
    const int w = item.width;
    int h = item.height;
    if (item.isPicture) {
        // A picture that does not fit moves to the next line with its
        // reference, unless nothing stands before it there either.
        if (viewWidth_ < lineWidth_ + w && w < viewWidth_ && wordCount_ > 0) {
            paragraph.HandBack();
            CloseLine(line);
            return true;
        }
        if (h < lineHeight_) {
            taller_ = true;
        }
        if (lineWidth_ == 0) {
            paragraphIndent_ = w >= viewWidth_ ? 0 : w + kPictureGap;
            pictureLine_ = true;
            h = lineHeight_;
            lineWidth_ = kPictureGap;
        }
        place_ = item.place;
        if (w >= viewWidth_) {
            h = lineHeight_;
        }
    }
    lineHeight_ = std::max(lineHeight_, h);
    ++wordCount_;
    if (!IsClipMode(mode_) && viewWidth_ < lineWidth_ + w) {
        // An item wider than the view, or wider than the room a line leaves
        // when nothing stands on it, gets a line of its own: handing it back
        // would meet the same condition on every new line.
        if (viewWidth_ < w || wordCount_ == 1) {
            PlaceTooWide(item, line);
            return true;
        }
        paragraph.HandBack();
        --wordCount_;
        CloseLine(line);
        return true;
    }
    line.words.push_back(view_.MakeWord(item));
    lineWidth_ += w + view_.BlankWidth(view_.currentStyle);
    return false;
}

int ScrollTextLayout::StretchedSpacing(int gaps) {
    const int blank = view_.BlankWidth(savedStyle_);
    // Centred and right-aligned lines keep natural gaps: they are offset by
    // their unstretched width when drawn, so stretching would push their text
    // past the right edge.
    if (mode_ == static_cast<int>(TextAlign::Center) ||
        mode_ == static_cast<int>(TextAlign::Right)) {
        return blank;
    }
    return (viewWidth_ - lineWidth_) / std::max(gaps, 1) + blank;
}

void ScrollTextLayout::FinishLine(AScrollString& line, int width, int spacing) {
    line.width = width;
    line.height = lineHeight_;
    line.align = static_cast<TextAlign>(mode_);
    line.picturePlace = place_;
    line.tallerThanPicture = taller_;
    line.indent = pictureLine_ ? 0 : paragraphIndent_;
    line.spacing = spacing;
}

void ScrollTextLayout::CloseLine(AScrollString& line) {
    if (lineHeight_ == 0) {
        lineHeight_ = view_.LetterHeight(savedStyle_);
    }
    FinishLine(line, lineWidth_, StretchedSpacing(wordCount_ - 1));
    // A line left with only tags to read shows nothing; kept, it would end
    // the drawing of everything after it.
    if (!line.words.empty()) {
        view_.lines.push_back(std::move(line));
    }
    lineHeight_ = view_.LetterHeight(view_.currentStyle);
}

void ScrollTextLayout::PlaceTooWide(const Item& item, AScrollString& line) {
    const int before = wordCount_ - 1;
    if (before >= 1) {
        FinishLine(line, lineWidth_, StretchedSpacing(before));
        view_.lines.push_back(std::move(line));
    }
    AScrollString alone;
    alone.words.push_back(view_.MakeWord(item));
    if (item.isPicture) {
        lineHeight_ = std::max(lineHeight_, item.height);
    }
    FinishLine(alone, item.width, view_.BlankWidth(savedStyle_));
    view_.lines.push_back(std::move(alone));
    lineHeight_ = view_.LetterHeight(view_.currentStyle);
}
