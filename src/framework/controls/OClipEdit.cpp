/*
 * Runs a one-line text field on top of a sprite. Keys and characters change the text, the caret
 * index and the first visible character; RenderText then redraws the text layer from that
 * character on, and PlaceCaret moves the caret layer to match. Both layers belong to the control,
 * while the sprite's layer list holds plain pointers to them. The caret is in that list only while
 * the field has the focus. Tick makes it blink by swapping its fill colour.
 */
#include "framework/controls/OClipEdit.h"

#include "platform/Keys.h"

#include <algorithm>

// One counter serves all edit fields, so the time of each field that ticks adds up here.
int g_caretBlinkTime = 0;

void ResetCaretBlinkTime() {
    g_caretBlinkTime = 0;
}

namespace {

// The caret changes phase once more than this has accumulated.
constexpr int kCaretBlinkMs = 300;
// The caret stands this far below the top of the text area.
constexpr int kCaretDrop = 3;
constexpr int kCaretWidth = 2;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kLastAccepted = 127;

} // namespace

OClipEdit::OClipEdit()
    : style(g_textStyle), textLayer(std::make_unique<OBitmap>(1, 1, nullptr)),
      caretLayer(std::make_unique<OBitmap>(1, 1, nullptr)) {
    ClearFlags();
    InitEditState();
}

OClipEdit::~OClipEdit() {
    // The layer list must not point at the layers once they are gone.
    layers.clear();
}

// Adds the text layer without looking for it first, so a second call would list it twice; later
// changes go through AttachTextLayer.
void OClipEdit::InitEditState() {
    caretShown = false;
    caret = 0;
    firstVisible = 0;
    maxLength = 255;
    text.clear();
    textX = 0;
    textY = 0;
    areaRight = 1;
    areaBottom = 1;
    layers.push_back(textLayer.get());
}

void OClipEdit::AttachTextLayer() {
    // Loading and copying rebuild the layer list without the caret.
    caretShown = false;
    if (std::find(layers.begin(), layers.end(), textLayer.get()) == layers.end())
        layers.push_back(textLayer.get());
}

bool OClipEdit::Load(const char* archivePath) {
    const bool loaded = OClip::Load(archivePath);
    areaRight = width;
    areaBottom = height;
    AttachTextLayer();
    return loaded;
}

void OClipEdit::CopyFrom(const OClip* source, int flags) {
    OClip::CopyFrom(source, flags);
    AttachTextLayer();
    areaRight = width;
    areaBottom = height;
}

void OClipEdit::RenderText() {
    textLayer->offsetX = textX;
    textLayer->offsetY = textY;
    // The layer covers the area from the text origin to the right and bottom limits: areaRight 200
    // and textX 5 give a width of 195. The lower limit of 1 keeps a size when the origin lies
    // beyond the area.
    textLayer->Create(std::max(1, areaRight - textX), std::max(1, areaBottom - textY), -1, nullptr);
    // DrawText takes no style argument, so this field's own style is put in the shared one before
    // drawing.
    g_textStyle = style;
    g_textStyle.backColor = textLayer->fillColor;
    const std::size_t first = std::min<std::size_t>(firstVisible, text.size());
    textLayer->DrawText(text.c_str() + first, 0, 0);
    // The character cells' background becomes transparent.
    textLayer->SetColorKey(-1);
    drawnRecord.wasVisible = false;
}

void OClipEdit::PlaceCaret() {
    caretLayer->Create(kCaretWidth, style.sizePt, style.textColor, nullptr);
    // With the background colour as key, the caret vanishes in the blink phase that fills it with
    // that colour.
    caretLayer->colorKey = style.backColor;
    caretLayer->offsetX = textX + (text.empty() ? 0 : CaretOffset());
    caretLayer->offsetY = textY + kCaretDrop;
    drawnRecord.wasVisible = false;
}

// Measures only the text between the first visible character and the caret: for "hello" with
// firstVisible 1 and caret 3 that is "el". Clamping keeps substr within the text.
int OClipEdit::CaretOffset() {
    const int first = std::clamp(firstVisible, 0, static_cast<int>(text.size()));
    const int end = std::clamp(caret, first, static_cast<int>(text.size()));
    if (end == first)
        return 0;
    const std::string before = text.substr(first, end - first);
    int extentWidth = 0;
    int extentHeight = 0;
    textLayer->GetTextExtent(before.c_str(), &extentWidth, &extentHeight);
    return extentWidth;
}

bool OClipEdit::CaretFits() {
    return CaretOffset() <= areaRight - textX;
}

// Searches by changing firstVisible itself, because CaretFits measures from it. Callers must store
// the returned start, and must set the caret before calling.
int OClipEdit::FittingStart() {
    firstVisible = 0;
    while (firstVisible < caret && !CaretFits())
        ++firstVisible;
    return firstVisible > 0 ? firstVisible - 1 : 0;
}

int OClipEdit::OnKeyDown(int vk, int) {
    const int length = static_cast<int>(text.size());
    switch (vk) {
    case platform::vk::Left:
        if (caret <= 0)
            break;
        // At the left edge the text scrolls along with the caret: with both at 3, both become 2
        // and the caret stays at offset 0. The check above keeps firstVisible from going below 0.
        if (caret == firstVisible) {
            --firstVisible;
            RenderText();
        }
        --caret;
        PlaceCaret();
        break;
    case platform::vk::Right:
        if (caret >= length)
            break;
        if (!CaretFits()) {
            ++firstVisible;
            RenderText();
        }
        ++caret;
        PlaceCaret();
        break;
    case platform::vk::Delete:
        if (caret >= length)
            break;
        text.erase(caret, 1);
        // The caret layer needs no move, since its offset depends only on the text before it.
        RenderText();
        break;
    case platform::vk::Home:
        caret = 0;
        firstVisible = 0;
        RenderText();
        PlaceCaret();
        break;
    case platform::vk::End:
        caret = length;
        firstVisible = FittingStart();
        RenderText();
        PlaceCaret();
        break;
    default:
        break;
    }
    return 0;
}

void OClipEdit::OnChar(int ch, int) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte == kBackspace) {
        if (!text.empty() && caret > 0) {
            text.erase(caret - 1, 1);
            --caret;
            firstVisible = FittingStart();
        }
    } else if (byte != kTab && byte != kEnter) {
        const bool accepted = byte >= kFirstPrintable && byte <= kLastAccepted;
        // At maxLength further characters are dropped, while backspace still works.
        if (accepted && static_cast<int>(text.size()) < maxLength) {
            text.insert(text.begin() + caret, static_cast<char>(byte));
            ++caret;
            if (!CaretFits())
                ++firstVisible;
        }
    }
    RenderText();
    PlaceCaret();
}

void OClipEdit::SetFocus(bool focus) {
    focused = focus;
    if (focus) {
        // The flag keeps a repeated focus call from listing the caret layer twice.
        if (!caretShown)
            layers.push_back(caretLayer.get());
        caret = 0;
        firstVisible = 0;
        caretShown = true;
        PlaceCaret();
    } else if (caretShown) {
        // Relies on the caret being the last layer, where gaining the focus put it.
        layers.pop_back();
        caretShown = false;
    }
}

bool OClipEdit::OnMouseMove(int pointX, int pointY, bool buttonDown) {
    if (!buttonDown && visible && InBox(pointX, pointY)) {
        // Highlighted is state 2, so it needs at least three states; a field with fewer keeps its
        // current look.
        if (stateCount > 2 && currentState != ButtonState::Highlighted)
            SetFrame(0, ButtonState::Highlighted);
        return true;
    }
    ShowState(ButtonState::Normal);
    return false;
}

bool OClipEdit::OnLButtonDown(int pointX, int pointY) {
    if (visible && InBox(pointX, pointY)) {
        // A press puts the caret at the start of the text, not under the pointer. A press
        // elsewhere takes the focus away below.
        SetFocus(true);
        SetFrame(0, stateCount >= 2 ? ButtonState::Pressed : -1);
        return true;
    }
    SetFocus(false);
    SetFrame(0, -1);
    return false;
}

void OClipEdit::Tick(int elapsedMs) {
    if (caretLayer->Width() == 0 && caretLayer->Height() == 0)
        return;
    g_caretBlinkTime += elapsedMs;
    // The limit itself does not trigger: ticks of 100 ms reach 300 without a change, and the
    // fourth swaps the colour. The excess is dropped, not carried over.
    if (g_caretBlinkTime <= kCaretBlinkMs)
        return;
    g_caretBlinkTime = 0;
    caretLayer->fillColor =
        caretLayer->fillColor == style.backColor ? style.textColor : style.backColor;
    // A new fillColor alone leaves the old pixels, so the layer is filled again.
    caretLayer->Fill(nullptr);
    caretLayer->colorKey = style.backColor;
    drawnRecord.wasVisible = false;
}
