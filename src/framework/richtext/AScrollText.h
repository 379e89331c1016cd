#pragma once

#include "framework/image/TextStyle.h"
#include "framework/richtext/AScrollString.h"
#include "framework/richtext/MarkupText.h"
#include "framework/screen/OClip.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OBitmap;
class ScrollTextLayout;

// A rich-text view: a sprite whose only frame is a canvas of the view's size.
// SetText turns marked-up text into lines of styled words and pictures;
// Render draws any part of them into the canvas.
class AScrollText : public OClip {
public:
    // A null style takes ScrollTextDefaultStyle(). A non-empty text is set and
    // drawn at once.
    AScrollText(const TextStyle* style, int x, int y, int width, int height,
                const std::string& text, int mode, bool shadow, int shadowColour);
    ~AScrollText() override;
    AScrollText(const AScrollText&) = delete;
    AScrollText& operator=(const AScrollText&) = delete;

    // Lays the text out for the view's width (mode is a TextAlign) and appends
    // its lines; without append the old lines go first. Never draws.
    void SetText(const std::string& text, int mode, bool append);
    void SetBaseStyle(TextStyle style, int shadowColour);
    // Names a picture for picture references; a name already taken keeps its
    // old picture. The view does not take ownership.
    void AddPicture(const std::string& name, OBitmap* picture);
    void ClearPictures();
    void DeleteLines();
    void Clear();

    // Draws from line `position`, or from `position` pixels below the top of
    // the text in pixel mode.
    void Render(int position, bool pixelMode);
    void ClearCanvas();
    // How many lines from `start` the text boxes page by.
    int CountFittingLines(int start) const;
    // Sum of every line's height plus the line gap.
    int GetTextHeight() const;

    OBitmap* canvas = nullptr; // the sprite's frame; the sprite owns it
    TextStyle currentStyle;
    TextStyle shadowStyle;
    std::map<std::string, OBitmap*> pictures;
    std::vector<std::unique_ptr<OBitmap>> ownedPictures;
    std::vector<AScrollString> lines;
    bool shadowOn = false;
    int shadowDx = 1;
    int shadowDy = 1;
    int lineGap = 2;
    // Shows every text as written: no tag, line break or picture reference is
    // recognised. For texts that come from players.
    bool plainText = false;

private:
    friend class ScrollTextLayout;

    // A word as the layout sees it: measured, tags already applied.
    struct Item {
        bool isPicture = false;
        std::string text;
        int width = 0;
        int height = 0;
        PicturePlace place = PicturePlace::Center;
    };

    // Reads words, applying tags on the way, until one that is shown; none
    // when the paragraph ends on tags.
    std::optional<Item> ReadItem(MarkupParagraph& paragraph, int& mode,
                                 const TextStyle& savedStyle);
    bool ApplyTag(const std::string& word, int& mode, const TextStyle& savedStyle);
    void DefinePicture(const std::string& word, bool fromJpeg);
    Item MakeItem(const std::string& word);
    AScrollWord MakeWord(const Item& item) const;

    // Measures in `style` through the shared text style; when measuring
    // fails, the previous measurement stands.
    void Measure(const TextStyle& style, const std::string& text, int& width, int& height);
    int BlankWidth(const TextStyle& style);
    int LetterHeight(const TextStyle& style);

    int LineStart(const AScrollString& line) const;
    void DrawLine(const AScrollString& line, int y);
    void DrawTextWord(const AScrollWord& word, const AScrollString& line, int x, int y);
    void DrawPictureWord(const AScrollWord& word, const AScrollString& line, int x, int y);

    int measuredWidth_ = 0;
    int measuredHeight_ = 0;
};
