/*
 * Shows a level as a row of check boxes copied from one segment sprite. The position of a clicked
 * box becomes the new level. The owner must outlive the bar, whose destructor takes the boxes out
 * of the owner's control list.
 */
#include "framework/controls/AProgressBar.h"

#include "framework/controls/OClipCheckBox.h"
#include "framework/screen/OEngine.h"

#include <algorithm>

AProgressBar::AProgressBar(OEngine* ownerScreen, int count, int left, int top, int clipDepth,
                           int gap, const OClip* segment)
    : owner(ownerScreen), x(left), y(top), depth(clipDepth) {
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        auto* box = new OClipCheckBox();
        box->CopyFrom(segment, 0);
        // The gap also precedes the first segment: with left 10, gap 2 and width 20 the boxes
        // stand at 12, 34 and 56.
        box->x = left + offset + gap;
        box->y = top;
        box->depth = clipDepth;
        box->Uncheck();
        segments.push_back(box);
        ownerScreen->AddControl(box);
        offset += box->width + gap;
    }
}

AProgressBar::~AProgressBar() {
    // Removed without destroy and deleted here: a segment copied from an
    // empty sprite never entered the owner's lists.
    for (auto box = segments.rbegin(); box != segments.rend(); ++box) {
        owner->RemoveControl(*box, false);
        delete *box;
    }
    segments.clear();
}

void AProgressBar::SetLevel(int n) {
    if (n > static_cast<int>(segments.size()))
        return;
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
        // The segment at the level is included: level 2 checks segments 0, 1 and 2, and -1 clears
        // the row.
        if (i <= n)
            segments[i]->Check();
        else
            segments[i]->Uncheck();
    }
    level = n;
}

bool AProgressBar::HandleClick(OClipControl* control) {
    const auto found = std::find(segments.begin(), segments.end(), control);
    if (found == segments.end())
        return false;
    SetLevel(static_cast<int>(found - segments.begin()));
    return true;
}
