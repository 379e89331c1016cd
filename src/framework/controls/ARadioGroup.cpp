#include "framework/controls/ARadioGroup.h"

#include "framework/controls/OClipCheckBox.h"
#include "framework/screen/OEngine.h"

#include <algorithm>

ARadioGroup::ARadioGroup(OEngine* ownerScreen, std::vector<OClip*> options, const int* widths)
    : owner(ownerScreen) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        const OClip* option = options[i];
        auto* box = new OClipCheckBox();
        box->CopyFrom(option, 0);
        if (option) {
            box->x = option->x;
            box->y = option->y;
            box->depth = option->depth;
        }
        boxes.push_back(box);
        ownerScreen->AddControl(box);
        if (widths)
            box->width = widths[i];
    }
}

ARadioGroup::~ARadioGroup() {
    // Removed without destroy and deleted here: a box copied from an empty
    // option never entered the owner's lists, and the owner would not delete it.
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        owner->RemoveControl(*box, false);
        delete *box;
    }
    boxes.clear();
}

void ARadioGroup::Select(int index) {
    // A stored option read from a file may be negative: no box then.
    if (index < 0 || index >= static_cast<int>(boxes.size()))
        return;
    for (OClipCheckBox* box : boxes)
        box->Uncheck();
    boxes[index]->Check();
    selected = index;
}

bool ARadioGroup::HandleClick(OClipControl* control) {
    const auto found = std::find(boxes.begin(), boxes.end(), control);
    if (found == boxes.end())
        return false;
    Select(static_cast<int>(found - boxes.begin()));
    return true;
}
