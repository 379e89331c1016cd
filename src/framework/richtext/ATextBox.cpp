/*
 * Drives a scrollable text view built from copied sprites. One number, position, counts lines or,
 * in pixel mode, pixels. Keys, buttons, track presses and thumb drags change it, mostly through
 * ScrollTo, which clamps it, moves the thumb and redraws. Arrow keys and held buttons only set
 * scrollDir; Update then moves the text on each call until a release clears it. The constructor
 * hands the parts to the owner screen and the destructor takes them out, so that screen must
 * outlive the box.
 */
#include "framework/richtext/ATextBox.h"

#include "framework/controls/OClipButton.h"
#include "framework/image/Centring.h"
#include "framework/richtext/AScrollText.h"
#include "framework/screen/OEngine.h"
#include "framework/window/OWindow.h"
#include "platform/Keys.h"

#include <algorithm>

namespace {

constexpr int kScrollNone = 0;
constexpr int kScrollUp = 1;
constexpr int kScrollDown = 2;
// A press this far right of the thumb still counts as on the track.
constexpr int kTrackSlack = 20;

// Place and depth do not come from the template, so the constructor sets them for each copy.
template <class Sprite>
Sprite* CopyOf(const OClip* source) {
    auto* copy = new Sprite();
    copy->CopyFrom(source, 0);
    return copy;
}

} // namespace

ATextBox::ATextBox(OEngine* ownerScreen, int left, int top, int zOrder, int w, const OClip* up,
                   const OClip* down, const OClip* thumbTemplate, const OClip* barTemplate,
                   const OClip* frameTemplate, const std::string& text, const TextStyle* style,
                   int mode, bool shadow, int shadowColour, int topMargin, int leftMargin,
                   int bottomMargin, int rightMargin, bool barBetweenButtons)
    : owner(ownerScreen), x(left), y(top), z(zOrder), width(w), marginTop(topMargin),
      marginLeft(leftMargin), marginBottom(bottomMargin), marginRight(rightMargin) {
    bar = CopyOf<OClip>(barTemplate);
    upButton = CopyOf<OClipButton>(up);
    downButton = CopyOf<OClipButton>(down);
    thumb = CopyOf<OClipButton>(thumbTemplate);

    // The bar ends one pixel inside the box: with left 10, w 200 and a bar 16 wide it starts at
    // 193 and covers 193 to 208.
    bar->x = left + w - bar->width - 1;
    // Larger depths lie further back: the bar, then the frame at z, then buttons and view at z -
    // 1. PlaceThumb later puts the thumb in front at z - 2.
    bar->depth = zOrder + 1;
    downButton->x = bar->x + CentredStart(bar->width, downButton->width);
    downButton->depth = zOrder - 1;
    // With a bar 100 high and buttons 16 high the box is 132 high here, but 100 in the other
    // layout.
    if (barBetweenButtons) {
        bar->y = top + upButton->height;
        downButton->y = bar->y + bar->height;
        height = bar->height + upButton->height + downButton->height;
    } else {
        bar->y = top;
        downButton->y = bar->y + bar->height - downButton->height;
        height = bar->height;
    }
    upButton->x = bar->x + CentredStart(bar->width, upButton->width);
    upButton->y = top;
    upButton->depth = zOrder - 1;
    thumb->x = bar->x + CentredStart(bar->width, thumb->width);
    thumb->y = upButton->y + upButton->height;
    thumb->depth = zOrder - 1;
    if (frameTemplate != nullptr) {
        frame = CopyOf<OClip>(frameTemplate);
        frame->x = left;
        frame->y = top;
        frame->depth = zOrder;
    }

    // Needs the height worked out above. The empty text keeps the constructor from drawing, so
    // shadow and base style are in place before SetText lays the words out. The style is
    // dereferenced below and must not be null.
    view = new AScrollText(style, left + leftMargin, top + topMargin,
                           w - bar->width - leftMargin - rightMargin,
                           height - topMargin - bottomMargin, "", 0, false, 0);
    view->depth = zOrder - 1;
    view->shadowOn = shadow;
    view->SetBaseStyle(*style, shadowColour);
    view->SetText(text, mode, false);
    view->Render(0, false);

    ownerScreen->AddClip(bar);
    ownerScreen->AddControl(upButton);
    ownerScreen->AddControl(downButton);
    ownerScreen->AddClip(view);
    ownerScreen->AddControl(thumb);
    if (frame != nullptr) {
        ownerScreen->AddClip(frame);
    }
    ownerScreen->SortClipsByDepth();
}

ATextBox::~ATextBox() {
    owner->RemoveClip(bar, true);
    owner->RemoveControl(upButton, true);
    owner->RemoveControl(downButton, true);
    owner->RemoveClip(view, true);
    owner->RemoveControl(thumb, true);
    if (frame != nullptr) {
        owner->RemoveClip(frame, true);
    }
}

void ATextBox::SetText(const std::string& text, const TextStyle* style, int mode, bool shadow,
                       int shadowColour) {
    view->DeleteLines();
    view->SetBaseStyle(*style, shadowColour);
    view->shadowOn = shadow;
    view->SetText(text, mode, false);
    ScrollTo(0);
}

int ATextBox::TrackTop() const {
    return static_cast<int>(upButton->y + upButton->height);
}

// How far the thumb's top can travel, not the height of the track: from 20 to a down button at
// 120, a thumb 16 high has 84 pixels.
int ATextBox::TrackLength() const {
    return static_cast<int>(downButton->y - TrackTop() - thumb->height);
}

int ATextBox::ScrollRange(int from) const {
    if (pixelMode) {
        return view->GetTextHeight() - view->height;
    }
    return static_cast<int>(view->lines.size()) - view->CountFittingLines(from);
}

int ATextBox::Page() const {
    return pixelMode ? view->height : view->CountFittingLines(position);
}

void ATextBox::PlaceThumb(int range) {
    // A range of 0 would divide by zero; with 1 and position 0 the thumb rests at the top. Length
    // 84, range 22 and position 11 put it 42 pixels down.
    const double d = range == 0 ? 1.0 : range;
    thumb->y = TrackTop() + static_cast<int>(TrackLength() * position / d);
    thumb->depth = z - 2;
}

// The reverse of PlaceThumb: 42 pixels down a length of 84 is a ratio of 0.5, which a range of 22
// turns into position 11. Fractions are cut off.
int ATextBox::PositionFromThumb() const {
    const int length = TrackLength();
    // A track no longer than the thumb has nowhere to move it.
    const double ratio =
        length == 0 ? 0.0 : static_cast<int>(thumb->y - TrackTop()) / static_cast<double>(length);
    return static_cast<int>(ratio * ScrollRange(position));
}

void ATextBox::CursorPos(int& mx, int& my) const {
    owner->window->GetCursorPos(&mx, &my);
    mx -= owner->x;
    my -= owner->y;
}

// In pixel mode a text shorter than the view has a negative range: the
// position is then that negative value, the text is drawn from the top and
// the thumb sits at the bottom of the track.
void ATextBox::ScrollTo(int p) {
    const int range = ScrollRange(0);
    // The upper bound is applied last, so it wins over 0. With range 22, 50 becomes 22 and -5
    // becomes 0; with range -40 the result is -40 for any p.
    position = std::min(std::max(p, 0), range);
    PlaceThumb(range);
    view->ClearCanvas();
    view->Render(position, pixelMode);
}

void ATextBox::Update() {
    if (dragging) {
        int mx = 0;
        int my = 0;
        CursorPos(mx, my);
        const int halfWidth = width / 2;
        // A drag tolerates sideways drift: for a box 200 wide and a thumb 16 wide at x 500, mx may
        // run from 400 to 532. Beyond that the thumb stays put, but the drag goes on.
        if (mx >= thumb->x - halfWidth && mx <= thumb->x + 2 * thumb->width) {
            const int lowest = static_cast<int>(downButton->y - thumb->height);
            thumb->y = std::min(std::max(my, TrackTop()), lowest);
            thumb->depth = z - 2;
            const int next = PositionFromThumb();
            // Small moves that give the same position cost no redraw. When it does change,
            // ScrollTo also snaps the thumb to the spot of the new position.
            if (next != position) {
                ScrollTo(next);
            }
        }
    } else {
        PlaceThumb(ScrollRange(position));
    }
    if (scrollDir == kScrollUp) {
        ScrollTo(position - step);
    } else if (scrollDir == kScrollDown) {
        ScrollTo(position + step);
    }
}

void ATextBox::OnKeyDown(int vk, int) {
    if (vk == platform::vk::Up) {
        scrollDir = kScrollUp;
    } else if (vk == platform::vk::Down) {
        scrollDir = kScrollDown;
    } else if (vk == platform::vk::Next) {
        ScrollTo(position + Page());
    } else if (vk == platform::vk::Prior) {
        ScrollTo(position - Page());
    }
}

void ATextBox::OnKeyUp() {
    scrollDir = kScrollNone;
}

void ATextBox::OnControlDown(const OClip* control) {
    if (control == thumb) {
        dragging = true;
        return;
    }
    if (control == downButton) {
        scrollDir = kScrollDown;
        return;
    }
    if (control == upButton) {
        scrollDir = kScrollUp;
        return;
    }
    int mx = 0;
    int my = 0;
    CursorPos(mx, my);
    const bool besideThumb = thumb->x <= mx && mx <= thumb->x + thumb->width + kTrackSlack;
    const bool inTrack = upButton->y + upButton->height <= my && my < downButton->y;
    if (besideThumb && inTrack) {
        // Pages towards the cursor; the thumb's top edge is the dividing line, so a press level
        // with its body pages down.
        const int direction = my > thumb->y ? 1 : -1;
        ScrollTo(position + direction * Page());
    }
}

void ATextBox::OnControlUp(const OClip*) {
    if (dragging) {
        // Skips ScrollTo, so the thumb stays where it was dropped until the next Update aligns it
        // with the position. The released control is not checked: any release ends the drag.
        position = PositionFromThumb();
        dragging = false;
        view->ClearCanvas();
        view->Render(position, pixelMode);
        owner->DrawAll();
    }
    scrollDir = kScrollNone;
}
