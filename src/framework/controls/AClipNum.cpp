#include "framework/controls/AClipNum.h"

#include "framework/screen/OClip.h"
#include "framework/screen/OEngine.h"
#include "platform/Random.h"

namespace {

int StateFrameCount(const OClip& digit, int state) {
    if (state < 0 || state >= static_cast<int>(digit.states.size()))
        return digit.frameCount;
    return digit.states[state]->frameCount;
}

// A random frame, never the settled last one, counted in the state the digit
// shows now (which may not be the state it is about to show).
int RandomRollingFrame(const OClip& digit) {
    const int frames = StateFrameCount(digit, digit.currentState);
    return frames > 1 ? platform::rand() % (frames - 1) : 0;
}

} // namespace

AClipNum::AClipNum(OEngine* ownerScreen, int places, double left, double top, int spacing,
                   int clipDepth)
    : x(left), y(top), depth(clipDepth), digitCount(places), gap(spacing), owner(ownerScreen),
      digitTemplate(std::make_unique<OClip>()) {}

AClipNum::AClipNum(OEngine* ownerScreen, const OClip* digit, int value, int places, double left,
                   double top, int spacing, int clipDepth)
    : AClipNum(ownerScreen, places, left, top, spacing, clipDepth) {
    digitTemplate->CopyFrom(digit, 0);
    BuildDigits(value);
}

AClipNum::AClipNum(OEngine* ownerScreen, const char* path, int value, int places, double left,
                   double top, int spacing, int clipDepth)
    : AClipNum(ownerScreen, places, left, top, spacing, clipDepth) {
    // A missing file leaves empty digits, which the owner does not list.
    digitTemplate->Load(path);
    BuildDigits(value);
}

AClipNum::~AClipNum() {
    // Removed without destroy and deleted here: an empty digit (its archive
    // was missing) never entered the owner's list, and the owner would not
    // delete it.
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        owner->RemoveClip(*digit, false);
        delete *digit;
    }
    digits.clear();
    DeleteTemplate();
}

void AClipNum::BuildDigits(int value) {
    int left = static_cast<int>(x);
    for (int i = 0; i < digitCount; ++i) {
        auto* digit = new OClip();
        digit->CopyFrom(digitTemplate.get(), 0);
        digit->x = left;
        digit->y = y;
        digit->depth = depth;
        digit->SetFrame(0, 0);
        digits.push_back(digit);
        owner->AddClip(digit);
        left += digit->width + gap;
    }
    SetValue(value, false);
}

int AClipNum::SetValue(int value, bool rolling) {
    int rest = value;
    for (int i = digitCount - 1; i >= 0; --i) {
        OClip& digit = *digits[i];
        const int shown = rest % 10;
        digit.x = x + i * (digit.width + gap);
        digit.y = y;
        digit.depth = depth;
        if (!rolling) {
            digit.stopped = false;
            digit.SetFrame(0, shown);
        } else if (rest != 0) {
            digit.stopped = false;
            digit.SetFrame(RandomRollingFrame(digit), shown);
        } else {
            // Left of the most significant digit: a settled zero.
            digit.stopped = true;
            digit.SetFrame(StateFrameCount(digit, 0) - 1, 0);
        }
        rest /= 10;
    }
    return rest;
}

void AClipNum::Roll(bool rolling) {
    for (int i = digitCount - 1; i >= 0; --i) {
        OClip& digit = *digits[i];
        if (rolling) {
            digit.stopped = false;
            digit.SetFrame(RandomRollingFrame(digit), -1);
        } else {
            digit.stopped = true;
            digit.SetFrame(StateFrameCount(digit, digit.currentState) - 1, -1);
        }
    }
}

void AClipNum::DeleteTemplate() {
    digitTemplate.reset();
}
