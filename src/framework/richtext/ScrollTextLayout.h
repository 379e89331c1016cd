#pragma once

#include "framework/richtext/AScrollText.h"

// Packs the words of one AScrollText::SetText call into lines for the view's
// width: where lines break, how wide each gap is drawn, how tall each line is,
// and how a picture opening a line pushes the rest of its paragraph right.
class ScrollTextLayout {
public:
    // savedStyle is the view's style as it was when the call started.
    ScrollTextLayout(AScrollText& view, const TextStyle& savedStyle, int mode);
    ScrollTextLayout(const ScrollTextLayout&) = delete;
    ScrollTextLayout& operator=(const ScrollTextLayout&) = delete;

    void LayOutParagraph(MarkupParagraph& paragraph);

private:
    using Item = AScrollText::Item;

    void BuildLine(MarkupParagraph& paragraph);
    // Places, hands back or sets apart one item; true when the line is done.
    bool Place(const Item& item, MarkupParagraph& paragraph, AScrollString& line);
    void CloseLine(AScrollString& line);
    void PlaceTooWide(const Item& item, AScrollString& line);
    void FinishLine(AScrollString& line, int width, int spacing);
    int StretchedSpacing(int gaps);

    AScrollText& view_;
    const TextStyle savedStyle_;
    const int viewWidth_;
    int mode_;

    // Per paragraph.
    int lineHeight_ = 0;
    PicturePlace place_ = PicturePlace::Center;
    bool taller_ = false;
    int paragraphIndent_ = 0;

    // Per line.
    int lineWidth_ = 0;
    bool pictureLine_ = false;
    int wordCount_ = 0;
};
