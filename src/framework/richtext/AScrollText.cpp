/*
 * Turns marked-up text into laid-out lines and draws them on one canvas. SetText prepares the text
 * and hands it to the layout one paragraph at a time. ReadItem applies tags to the current style
 * until it meets a word or picture, and MakeWord copies that style into the word, so Render can
 * draw later without the markup. Measuring and drawing both read the shared g_textStyle, which
 * therefore has to be set before each of them. A picture has to be defined before a reference to
 * it is read, and is looked up again by name when drawn.
 */
#include "framework/richtext/AScrollText.h"

#include "framework/image/OBitmap.h"
#include "framework/richtext/ScrollTextLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kTabBlanks = 5;
constexpr int kMissingPictureSize = 10;
constexpr int kMissingPictureColour = 0xFF0000;
// Font sizes a document may ask for. The bound keeps a stray number from
// asking the text backend for a font of enormous size.
constexpr long kMinMarkupPt = 1;
constexpr long kMaxMarkupPt = 96;
const char* const kNoSuchPicture = "NO_SUCH_PICTURE";

// These lengths belong to the prefixes ApplyTag tests for and must change with them; one length
// serves both picture tags because their prefixes are equally long.
const size_t kFontSizePrefixLength = 11;   // "<font_size_"
const size_t kAddPicturePrefixLength = 10; // "<add_jpeg_", "<add_clip_"

struct PictureReference {
    const char* prefix;
    PicturePlace place;
};
const PictureReference kPictureReferences[] = {
    {"<pic_up_", PicturePlace::Up},
    {"<pic_down_", PicturePlace::Down},
    {"<pic_center_", PicturePlace::Center},
};

struct ModeTag {
    const char* tag;
    TextAlign mode;
};
const ModeTag kModeTags[] = {
    {"<left>", TextAlign::Left},          {"<right>", TextAlign::Right},
    {"<center>", TextAlign::Center},      {"<justify>", TextAlign::Justify},
    {"<left_clip>", TextAlign::LeftClip}, {"<right_clip>", TextAlign::RightClip},
};

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Picture files named by a document are opened only below the current
// folder: no absolute path, no way up.
bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return false;
    }
    // Compares whole path components, so "a/../b" is refused while "a..b/c" passes.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (path.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::unique_ptr<OBitmap> LoadJpegPicture(const std::string& file) {
    auto picture = std::make_unique<OBitmap>();
    if (!picture->LoadJpegFile(file.c_str(), nullptr)) {
        return nullptr;
    }
    return picture;
}

// The first image of the archive: the first frame of its first state when it
// has states, else its first frame. The copy keeps the pixels alive.
std::unique_ptr<OBitmap> LoadClipPicture(const std::string& file) {
    OClip archive(nullptr);
    if (!archive.Load(file.c_str())) {
        return nullptr;
    }
    const OClip& source = archive.states.empty() ? archive : *archive.states.front();
    if (source.frames.empty()) {
        return nullptr;
    }
    auto picture = std::make_unique<OBitmap>();
    picture->ShareFrom(source.frames.front().get());
    return picture;
}

// Takes the place of a picture that could not be loaded, so its name is still defined and
// references to it have a size.
std::unique_ptr<OBitmap> MissingPicture() {
    auto picture = std::make_unique<OBitmap>();
    picture->Create(kMissingPictureSize, kMissingPictureSize, kMissingPictureColour, nullptr);
    return picture;
}

// Changes the text style and its shadow style together, so that a shadow keeps the shape of its
// word.
void SetFlags(TextStyle& a, TextStyle& b, int set, int clear) {
    a.flags = (a.flags & ~clear) | set;
    b.flags = (b.flags & ~clear) | set;
}

// The number of a "<font_size_N>" tag: the prefix and the last character
// (normally '>') dropped, then leading digits with an optional sign.
long FontSizeOf(const std::string& word) {
    // What follows the prefix may be "12>", which gives 12, or "big>", which gives 0.
    std::string number = word.substr(kFontSizePrefixLength);
    if (!number.empty()) {
        number.pop_back();
    }
    return std::strtol(number.c_str(), nullptr, 10);
}

} // namespace

AScrollText::AScrollText(const TextStyle* style, int left, int top, int w, int h,
                         const std::string& text, int mode, bool shadow, int shadowColour)
    : OClip(nullptr) {
    stopped = true;
    currentStyle = style != nullptr ? *style : ScrollTextDefaultStyle();
    this->x = left;
    this->y = top;
    shadowStyle = currentStyle;
    shadowStyle.textColor = shadowColour;
    canvas = new OBitmap();
    canvas->Create(w, h, currentStyle.backColor, nullptr);
    g_textStyle = currentStyle;
    AddFrame(canvas);
    canvas->SetColorKey(currentStyle.backColor);
    // AddFrame sizes the sprite from its frame; a canvas that could not be
    // made must still leave the view its size for the layout.
    this->width = w;
    this->height = h;
    shadowOn = shadow;
    if (!text.empty()) {
        SetText(text, mode, false);
        Render(0, false);
    }
}

AScrollText::~AScrollText() {
    DeleteLines();
    pictures.clear();
    ownedPictures.clear();
}

void AScrollText::SetBaseStyle(TextStyle style, int shadowColour) {
    currentStyle = style;
    shadowStyle = style;
    shadowStyle.textColor = shadowColour;
}

// Stores the bare pointer, so the picture must stay alive until its name is cleared.
void AScrollText::AddPicture(const std::string& name, OBitmap* picture) {
    pictures.emplace(name, picture);
}

// The pointers go before the images they point at. A line that still names a cleared picture draws
// nothing for it but keeps its width.
void AScrollText::ClearPictures() {
    pictures.clear();
    ownedPictures.clear();
}

void AScrollText::DeleteLines() {
    lines.clear();
}

void AScrollText::Clear() {
    ClearCanvas();
    ClearPictures();
    DeleteLines();
}

void AScrollText::SetText(const std::string& text, int mode, bool append) {
    if (!append) {
        DeleteLines();
    }
    // Nothing is laid out for such text, but without append the old lines are already gone.
    if (text.empty() || text == " ") {
        return;
    }
    const TextStyle savedStyle = currentStyle;
    // The loop below takes a paragraph only at a newline, so the added one brings in the last
    // paragraph. In plain text "a\nb" gives "a" and "b ".
    const std::string closed = text + " \n";
    const std::string prepared = plainText ? closed : PrepareMarkup(closed);
    ScrollTextLayout layout(*this, savedStyle, mode);
    size_t start = 0;
    for (size_t end = prepared.find('\n'); end != std::string::npos;
         end = prepared.find('\n', start)) {
        MarkupParagraph paragraph(prepared.substr(start, end - start));
        layout.LayOutParagraph(paragraph);
        start = end + 1;
    }
    // Tags have been changing currentStyle; putting it back keeps them from reaching the next
    // text.
    currentStyle = savedStyle;
}

// Takes words until one is not a tag and returns it measured in the style those tags left. An
// empty result means the paragraph ran out, though tags read on the way have taken effect. In
// plain text every word is an item, tags included.
std::optional<AScrollText::Item> AScrollText::ReadItem(MarkupParagraph& paragraph, int& mode,
                                                       const TextStyle& savedStyle) {
    while (!paragraph.Empty()) {
        const std::string word = paragraph.Next();
        if (plainText || !ApplyTag(word, mode, savedStyle)) {
            return MakeItem(word);
        }
    }
    return std::nullopt;
}

// Tags are not nested or counted: each one sets its state outright.
bool AScrollText::ApplyTag(const std::string& word, int& mode, const TextStyle& savedStyle) {
    const std::string lowered = LowerCase(word);
    if (lowered == "<b>") {
        SetFlags(currentStyle, shadowStyle, TextBold, 0);
    } else if (lowered == "</b>") {
        SetFlags(currentStyle, shadowStyle, 0, TextBold);
    } else if (lowered == "<sh>") {
        shadowOn = true;
    } else if (lowered == "</sh>") {
        shadowOn = false;
    } else if (lowered == "<i>") {
        SetFlags(currentStyle, shadowStyle, TextItalic, 0);
    } else if (lowered == "</i>") {
        SetFlags(currentStyle, shadowStyle, 0, TextItalic);
    } else if (lowered == "<u>") {
        SetFlags(currentStyle, shadowStyle, TextUnderline, 0);
    } else if (lowered == "</u>") {
        SetFlags(currentStyle, shadowStyle, 0, TextUnderline);
    } else if (lowered == "<normal>") {
        currentStyle.flags = 0;
        shadowStyle.flags = 0;
    } else if (StartsWith(lowered, "<font_size_")) {
        const long n = FontSizeOf(word);
        // Zero, which is also what a tag without digits gives, leaves the size alone. Other
        // numbers are clamped: -5 becomes 1 and 500 becomes 96.
        if (n != 0) {
            const int size = static_cast<int>(std::clamp(n, kMinMarkupPt, kMaxMarkupPt));
            currentStyle.sizePt = size;
            shadowStyle.sizePt = size;
        }
    } else if (lowered == "</font_size>") {
        currentStyle.sizePt = savedStyle.sizePt;
        shadowStyle.sizePt = savedStyle.sizePt;
    } else if (lowered == "<inverse>") {
        // Unlike the flag tags this one depends on the state before it: a second one swaps the
        // colours back, while the shadow stays off.
        std::swap(currentStyle.textColor, currentStyle.backColor);
        shadowOn = false;
    } else if (StartsWith(word, "<add_jpeg_")) {
        DefinePicture(word, true);
    } else if (StartsWith(lowered, "<add_clip_")) {
        DefinePicture(word, false);
    } else {
        for (const ModeTag& tag : kModeTags) {
            if (lowered == tag.tag) {
                mode = static_cast<int>(tag.mode);
                return true;
            }
        }
        return false;
    }
    return true;
}

// "<add_jpeg_NAME_FILE>": NAME runs to the first '_' and keeps its case; a
// definition without that '_', or for a name already taken, is dropped.
void AScrollText::DefinePicture(const std::string& word, bool fromJpeg) {
    // With "logo_img/a_b.jpg>" left after the prefix, the name is "logo" and the file
    // "img/a_b.jpg": later underscores belong to the file.
    const std::string rest = word.substr(kAddPicturePrefixLength);
    const size_t separator = rest.find('_');
    if (separator == std::string::npos) {
        return;
    }
    const std::string name = rest.substr(0, separator);
    if (pictures.count(name) != 0) {
        return;
    }
    std::string file = rest.substr(separator + 1);
    if (!file.empty()) {
        file.pop_back();
    }
    std::unique_ptr<OBitmap> picture;
    if (IsSafeRelativePath(file)) {
        picture = fromJpeg ? LoadJpegPicture(file) : LoadClipPicture(file);
    }
    // A refused path and a file that does not load end alike. The name is now taken, so a later
    // tag cannot define it again until the pictures are cleared.
    if (!picture) {
        picture = MissingPicture();
    }
    // pictures gets the bare pointer and ownedPictures the ownership; moving the unique_ptr leaves
    // the image where it is.
    AddPicture(name, picture.get());
    ownedPictures.push_back(std::move(picture));
}

// A reference to a known picture takes that picture's size. An unknown one becomes the
// kNoSuchPicture text and is measured like any word. A tab is as wide as kTabBlanks blanks in the
// current style.
AScrollText::Item AScrollText::MakeItem(const std::string& word) {
    Item item;
    item.text = word;
    if (!plainText) {
        const std::string lowered = LowerCase(word);
        for (const PictureReference& reference : kPictureReferences) {
            if (lowered.find(reference.prefix) == std::string::npos) {
                continue;
            }
            // After the pre-pass a reference starts its word and ends in '>'.
            std::string name = word.substr(std::min(word.size(), std::strlen(reference.prefix)));
            if (!name.empty()) {
                name.pop_back();
            }
            const auto found = pictures.find(name);
            if (found == pictures.end()) {
                item.text = kNoSuchPicture;
                break;
            }
            item.isPicture = true;
            item.text = name;
            item.width = found->second->Width();
            item.height = found->second->Height();
            item.place = reference.place;
            return item;
        }
    }
    if (item.text == "\t") {
        int blankHeight = 0;
        Measure(currentStyle, " ", item.width, blankHeight);
        item.width *= kTabBlanks;
        item.height = blankHeight;
        return item;
    }
    Measure(currentStyle, item.text, item.width, item.height);
    return item;
}

// Copies both styles and the shadow switch, so later tags do not alter this word; it has to run
// before the next ReadItem changes them. The height is not kept, as drawing finds it again.
AScrollWord AScrollText::MakeWord(const Item& item) const {
    AScrollWord word;
    word.isPicture = item.isPicture;
    word.text = item.text;
    word.style = currentStyle;
    word.shadowStyle = shadowStyle;
    word.shadow = shadowOn;
    word.width = item.width;
    return word;
}

// Leaves g_textStyle set to style. GetTextExtent writes nothing when it fails, so the caller then
// gets whatever sizes the two members held before.
void AScrollText::Measure(const TextStyle& style, const std::string& text, int& measuredWidth,
                          int& measuredHeight) {
    g_textStyle = style;
    canvas->GetTextExtent(text.c_str(), &measuredWidth_, &measuredHeight_);
    measuredWidth = measuredWidth_;
    measuredHeight = measuredHeight_;
}

int AScrollText::BlankWidth(const TextStyle& style) {
    int blankWidth = 0;
    int blankHeight = 0;
    Measure(style, " ", blankWidth, blankHeight);
    return blankWidth;
}

int AScrollText::LetterHeight(const TextStyle& style) {
    int letterWidth = 0;
    int letterHeight = 0;
    Measure(style, "W", letterWidth, letterHeight);
    return letterHeight;
}

void AScrollText::ClearCanvas() {
    canvas->fillColor = currentStyle.backColor;
    canvas->Fill(nullptr);
}

// position is the number of pixels scrolled down in pixel mode, else the index of the first line
// to draw. An index past the last line leaves the canvas blank.
void AScrollText::Render(int position, bool pixelMode) {
    canvas->SetColorKey(currentStyle.backColor);
    ClearCanvas();
    if (lines.empty()) {
        return;
    }
    const int count = static_cast<int>(lines.size());
    int start = 0;
    int top = 0;
    if (pixelMode && position >= 1) {
        // The walk steps by a fixed 2 between lines, the line gap's value.
        int walked = 0;
        int i = 0;
        while (walked < position && i < count) {
            walked += lines[i].height + 2;
            ++i;
        }
        start = i - 1;
        top = (walked - lines[start].height - 2) - position;
    } else if (!pixelMode && position > 0) {
        if (position > count - 1) {
            return;
        }
        start = position;
    }
    int lineY = top;
    for (int i = start; i < count; ++i) {
        DrawLine(lines[i], lineY);
        lineY += lineGap + lines[i].height;
        if (lineY > height) {
            break;
        }
    }
    drawnRecord.wasVisible = false;
}

// A line too wide for the view starts at 0 when right-aligned, but left of it when centred: 120 in
// a view of 100 gives -10, so both ends stick out equally. The indent is added in each case.
int AScrollText::LineStart(const AScrollString& line) const {
    int start = 0;
    if (line.align == TextAlign::Right || line.align == TextAlign::RightClip) {
        start = std::max(width - line.width, 0);
    } else if (line.align == TextAlign::Center) {
        start = (width - line.width) / 2;
    }
    return start + line.indent;
}

void AScrollText::DrawLine(const AScrollString& line, int lineY) {
    int wordX = LineStart(line);
    for (const AScrollWord& word : line.words) {
        if (word.text == "\t") {
            // The same step MakeItem measured, as word.style is the style of that moment; no
            // spacing follows a tab.
            wordX += kTabBlanks * BlankWidth(word.style);
            continue;
        }
        if (word.isPicture) {
            DrawPictureWord(word, line, wordX, lineY);
        } else {
            DrawTextWord(word, line, wordX, lineY);
        }
        wordX += word.width;
        if (word.width != 0) {
            wordX += line.spacing;
        }
    }
}

// Pictures move inside a line taller than them only when the text is the
// taller part; text moves only when it is not. Each is placed by the other's
// size.
void AScrollText::DrawPictureWord(const AScrollWord& word, const AScrollString& line, int wordX,
                                  int lineY) {
    const auto found = pictures.find(word.text);
    if (found == pictures.end()) {
        return;
    }
    const int slack = line.height - found->second->Height();
    int v = 0;
    if (line.tallerThanPicture && line.picturePlace == PicturePlace::Down) {
        v = slack;
    } else if (line.tallerThanPicture && line.picturePlace == PicturePlace::Center) {
        v = slack / 2;
    }
    canvas->Blit(found->second, wordX, lineY + v, nullptr);
}

void AScrollText::DrawTextWord(const AScrollWord& word, const AScrollString& line, int wordX,
                               int lineY) {
    int textWidth = 0;
    int textHeight = 0;
    Measure(word.style, word.text, textWidth, textHeight);
    const int slack = line.height - textHeight;
    int v = 0;
    if (!line.tallerThanPicture && line.picturePlace == PicturePlace::Down) {
        v = slack;
    } else if (!line.tallerThanPicture && line.picturePlace == PicturePlace::Center) {
        v = slack / 2;
    }
    if (!word.shadow) {
        g_textStyle = word.style;
        canvas->DrawText(word.text.c_str(), wordX, lineY + v);
        return;
    }
    // The shadow goes first because the word must cover it. Measure left g_textStyle at the word's
    // style, so it is switched here and again before the word is drawn.
    g_textStyle = word.shadowStyle;
    canvas->DrawText(word.text.c_str(), wordX + shadowDx, lineY + shadowDy + v);
    // Text fills its character cells; drawn through a keyed scratch image,
    // only the word's glyph pixels cover its shadow.
    OBitmap scratch;
    // Negative shadow offsets could bring a side to zero or less, hence the lower bound of 1.
    scratch.Create(std::max(shadowDx + textWidth + 2, 1), std::max(shadowDy + textHeight + 2, 1),
                   currentStyle.backColor, nullptr);
    g_textStyle = word.style;
    scratch.DrawText(word.text.c_str(), 0, 0);
    // The key is the word's own background, the colour its character cells were filled with, so
    // the blit leaves the shadow visible around the glyphs.
    scratch.SetColorKey(word.style.backColor);
    canvas->Blit(&scratch, wordX, lineY + v, nullptr);
}

int AScrollText::CountFittingLines(int start) const {
    const int count = static_cast<int>(lines.size());
    // Also covers a view without lines, where no start is valid.
    if (start < 0 || start >= count) {
        return 0;
    }
    int i = start;
    int sum = 0;
    while (i < count - 1 && sum + lines[i].height < height) {
        ++i;
        sum += lines[i].height;
    }
    return i - start;
}

// Adds a gap after the last line too: three lines of 20 with a gap of 2 make 66.
int AScrollText::GetTextHeight() const {
    int total = 0;
    for (const AScrollString& line : lines) {
        total += line.height + lineGap;
    }
    return total;
}
