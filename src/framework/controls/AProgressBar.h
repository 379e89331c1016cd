#pragma once

#include <vector>

class OClip;
class OClipCheckBox;
class OClipControl;
class OEngine;

// A row of check boxes used as a level bar: every segment up to the level is
// checked. The segments live in the owner's control list; the owner hands
// every clicked control to HandleClick and then reads `level`.
class AProgressBar {
public:
    AProgressBar(OEngine* owner, int count, int x, int y, int depth, int gap, const OClip* segment);
    virtual bool HandleClick(OClipControl* control);
    virtual ~AProgressBar();
    AProgressBar(const AProgressBar&) = delete;
    AProgressBar& operator=(const AProgressBar&) = delete;

    // Checks segments 0 to n; a level above the segment count changes nothing.
    void SetLevel(int n);

    OEngine* owner = nullptr;
    // Left to right; owned, and also in the owner's lists.
    std::vector<OClipCheckBox*> segments;
    int level = 0;
    int x = 0;
    int y = 0;
    int depth = 0;
};
