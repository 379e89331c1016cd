#pragma once

#include <memory>
#include <vector>

class OClip;
class OEngine;

// A decimal number shown as a row of digit sprites, one per position, each a
// copy of a digit sprite whose states 0 to 9 picture the digits. The digits
// stand in the owner's sprite list; this object only builds, places and sets
// them. A rolling position runs through random frames of its digit, and the
// digit's own frame scripts bring it to rest.
class AClipNum {
public:
    AClipNum(OEngine* owner, const OClip* digit, int value, int digitCount, double x, double y,
             int gap, int depth);
    AClipNum(OEngine* owner, const char* path, int value, int digitCount, double x, double y,
             int gap, int depth);
    virtual ~AClipNum();
    AClipNum(const AClipNum&) = delete;
    AClipNum& operator=(const AClipNum&) = delete;

    // Shows value and returns the part that did not fit (value / 10^digitCount).
    int SetValue(int value, bool rolling);
    // Starts every position rolling, or settles every position on its digit.
    void Roll(bool rolling);
    void DeleteTemplate();

    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
    int digitCount = 0;
    int gap = 0;
    // Leftmost first; owned, and listed in the owner's sprite list.
    std::vector<OClip*> digits;
    OEngine* owner = nullptr;
    std::unique_ptr<OClip> digitTemplate;

private:
    AClipNum(OEngine* owner, int digitCount, double x, double y, int gap, int depth);
    void BuildDigits(int value);
};
