#include "framework/controls/AProgressBar.h"

#include "framework/controls/OClipCheckBox.h"
#include "framework/screen/OEngine.h"

#include <algorithm>

AProgressBar::AProgressBar(OEngine* owner, int count, int x, int y, int depth, int gap,
                           const OClip* segment)
    : owner(owner), x(x), y(y), depth(depth) {
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        auto* box = new OClipCheckBox();
        box->CopyFrom(segment, 0);
        box->x = x + offset + gap;
        box->y = y;
        box->depth = depth;
        box->Uncheck();
        segments.push_back(box);
        owner->AddControl(box);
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
