#pragma once

#include <vector>

class OClip;
class OClipCheckBox;
class OClipControl;
class OEngine;

// Check boxes of which one is shown checked: each box stands where its
// option sprite stands, and lives in the owner's control list. The owner
// hands every clicked control to HandleClick and then reads `selected`.
class ARadioGroup {
public:
    // widths, when given, widens each box's hit area (one entry per option).
    ARadioGroup(OEngine* owner, std::vector<OClip*> options, const int* widths);
    virtual bool HandleClick(OClipControl* control);
    virtual ~ARadioGroup();
    ARadioGroup(const ARadioGroup&) = delete;
    ARadioGroup& operator=(const ARadioGroup&) = delete;

    // Indices outside the group change nothing.
    void Select(int index);

    OEngine* owner = nullptr;
    int selected = 0;
    // Owned; also in the owner's lists.
    std::vector<OClipCheckBox*> boxes;
};
