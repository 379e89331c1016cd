/*
 * Drives one screen's sprites and hands input to its controls. On each tick a sprite moves along
 * its path or by its velocity, runs its frame script, and is deleted once its lifetime reads 0;
 * then the full or dirty repaint, if one is set, shows the outcome. Removing a single sprite first
 * marks its area through InvalidateClip, so the dirty repaint can still wipe it. Controls stand in
 * both lists and are deleted through the sprite list, so both must drop a control together. Mouse
 * positions are made screen-local before controls see them.
 */
#include "framework/screen/OEngine.h"

#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipControl.h"
#include "framework/screen/OClip.h"
#include "framework/window/OWindow.h"
#include "platform/Keys.h"

#include <algorithm>
#include <cmath>

namespace {

// The clipboard is read into a 100-byte buffer: at most 99 characters.
constexpr int kMaxPasteLength = 99;
// Below this a path component counts as zero, which keeps the direction
// arithmetic away from a division by zero.
constexpr double kTiny = 0.00001;

bool IsPasteKey(int vk, int modifiers) {
    return (vk == 'V' && (modifiers & platform::ModCtrl)) ||
           (vk == platform::vk::Insert && (modifiers & platform::ModShift)) ||
           (vk == platform::vk::Numpad0 && (modifiers & platform::ModShift));
}

} // namespace

OEngine::OEngine(OWindow* hostWindow, int left, int top, int w, int h) {
    ResetFields();
    this->window = hostWindow;
    SetRect(left, top, w, h);
}

// The screen owns what is still in its lists: a sprite that must outlive it has to be taken out
// with destroy false beforehand.
OEngine::~OEngine() {
    backBuffer.reset();
    RemoveAllClips(true);
}

void OEngine::ResetFields() {
    drawMode = DrawMode::Full;
    backgroundColor = 0;
    present = true;
    mouseDown = false;
    x = y = width = height = 0;
    window = nullptr;
    backBuffer.reset();
    below = nullptr;
    holder = nullptr;
    skipNextDraw = false;
}

bool OEngine::SetRect(int left, int top, int w, int h) {
    this->x = left;
    this->y = top;
    this->width = w;
    this->height = h;
    // The buffer is replaced only if one exists; ShowModal creates the first, and until then both
    // repaints return at once.
    if (backBuffer)
        backBuffer = std::make_unique<OBitmap>(w, h, nullptr);
    return true;
}

bool OEngine::Contains(const OClip* clip) const {
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

void OEngine::EraseControl(const OClip* clip) {
    controls.erase(std::remove(controls.begin(), controls.end(), clip), controls.end());
}

void OEngine::RemoveAllClips(bool destroy) {
    controls.clear();
    if (destroy) {
        for (OClip* clip : clips)
            delete clip;
    }
    clips.clear();
}

void OEngine::RemoveClip(OClip* clip, bool destroy) {
    auto found = std::find(clips.begin(), clips.end(), clip);
    if (found == clips.end())
        return;
    InvalidateClip(clip);
    clips.erase(found);
    // A control that leaves the sprite list must not stay reachable by input.
    EraseControl(clip);
    if (destroy)
        delete clip;
}

void OEngine::RemoveControl(OClip* control, bool destroy) {
    // Erased before the removal may delete it.
    EraseControl(control);
    RemoveClip(control, destroy);
}

void OEngine::RemoveDeadClips(bool destroy) {
    std::vector<OClip*> living;
    living.reserve(clips.size());
    for (OClip* clip : clips) {
        if (clip->lifetime != 0) {
            living.push_back(clip);
            continue;
        }
        // Back to the default, so that a sprite kept alive by destroy false can be added again
        // without ending on the next tick.
        clip->lifetime = -1;
        InvalidateClip(clip);
        EraseControl(clip);
        if (destroy)
            delete clip;
    }
    clips = std::move(living);
}

void OEngine::AddClip(OClip* clip) {
    if (!clip || clip->IsEmpty() || Contains(clip))
        return;
    // With no old picture on record, TrackClip marks the new place only, and a visible sprite
    // counts as changed.
    clip->drawnRecord.wasVisible = false;
    clips.push_back(clip);
}

void OEngine::AddControl(OClipControl* control) {
    if (!control || control->IsEmpty())
        return;
    if (!Contains(control))
        clips.push_back(control);
    if (std::find(controls.begin(), controls.end(), control) == controls.end())
        controls.push_back(control);
}

void OEngine::SortClipsByDepth() {
    const auto deeper = [](const OClip* a, const OClip* b) { return a->depth > b->depth; };
    // The game screen sorts on every tick, and its order rarely changes: a
    // list already in order is left as a stable sort would leave it, without
    // the sort's buffer and moves.
    if (std::is_sorted(clips.begin(), clips.end(), deeper))
        return;
    std::stable_sort(clips.begin(), clips.end(), deeper);
}

void OEngine::SetClipVisible(OClip* clip, bool visible) {
    clip->visible = visible;
}

int OEngine::Sign(double v) {
    if (v < 0)
        return -1;
    return v > 0 ? 1 : 0;
}

// Splits the speed along the line to the first waypoint. With dx 30, dy 40 and speed 5, slope is
// 4/3 and along is sqrt(25 / (25/9)) = 3, giving vx 3 and vy 4; two steps make that 6 and 8.
void OEngine::FollowPath(OClip& clip, double steps) {
    const PointSpeed target = clip.path.front();
    const double dx = target.x - clip.x;
    const double dy = target.y - clip.y;
    double vx = 0.0;
    double vy = 0.0;
    if (std::fabs(dx) < kTiny || std::fabs(dy) < kTiny) {
        // On a line along one axis the whole speed goes to that axis. A sprite exactly on its
        // waypoint has distance 0, so the length test further down snaps it.
        if (std::fabs(dx) < kTiny) {
            vx = kTiny;
            vy = Sign(dy) * target.speed;
        }
        if (std::fabs(dy) < kTiny) {
            vy = kTiny;
            vx = Sign(dx) * target.speed;
        }
    } else {
        const double slope = std::fabs(dy / dx);
        const double along = std::sqrt(target.speed * target.speed / (slope * slope + 1));
        vx = Sign(dx) * along;
        vy = Sign(dy) * (std::fabs(vx) * slope);
    }
    vx *= steps;
    vy *= steps;
    if (dx * dx + dy * dy > vx * vx + vy * vy) {
        clip.x += vx;
        clip.y += vy;
        return;
    }
    // A snap ends this tick's motion: the rest of the step is not carried on.
    clip.x = target.x;
    clip.y = target.y;
    // Popped before the hooks run, so they see the path without the reached waypoint. The last
    // waypoint triggers only the path-end hooks.
    clip.path.pop_front();
    if (!clip.path.empty()) {
        clip.OnWaypoint(target);
        OnClipWaypoint(&clip, target);
    } else {
        clip.OnPathEnd(target);
        OnClipPathEnd(&clip, target);
        // An empty path hands motion back to the velocity, so it is zeroed to hold the sprite
        // here. This also overrides a velocity set by the hooks.
        clip.vx = 0.0;
        clip.vy = 0.0;
    }
}

void OEngine::MoveClip(OClip& clip, double steps) {
    if (!clip.path.empty()) {
        FollowPath(clip, steps);
        return;
    }
    clip.x += clip.vx * steps;
    clip.y += clip.vy * steps;
    clip.depth += clip.vz * steps;
}

void OEngine::Tick(int elapsedMs) {
    const int period = window ? window->GetFramePeriod() : 0;
    // Whole periods only: with a period of 20, 50 ms give 2 steps, 10 ms give none, and 200 ms
    // give 10, capped to 5. Without a window nothing moves, though frame scripts still run.
    const int wholePeriods = period > 0 ? elapsedMs / period : 0;
    const double steps = std::min(static_cast<double>(wholePeriods), kMaxTickSteps);
    // An index and a fresh size each round, because hooks may add sprites and so reallocate the
    // list.
    for (std::size_t i = 0; i < clips.size();) {
        OClip* clip = clips[i];
        MoveClip(*clip, steps);
        clip->Tick(elapsedMs);
        if (clip->lifetime != 0) {
            ++i;
            continue;
        }
        OnClipFinished(clip);
        clip->OnFinished();
        // The next sprite moves into this index, so the index stays.
        RemoveClip(clip, true);
    }
    if (skipNextDraw) {
        skipNextDraw = false;
        return;
    }
    if (drawMode == DrawMode::Full)
        DrawAll(0);
    else if (drawMode == DrawMode::Dirty)
        RedrawDirty();
}

OClipControl* OEngine::OnMouseMove(int pointX, int pointY) {
    OClipControl* answered = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        OClipControl* control = controls[i];
        // Each visible control hears the move, even after one has answered; if several answer, the
        // last in list order is returned.
        if (control->visible && control->OnMouseMove(pointX - this->x, pointY - this->y, mouseDown))
            answered = control;
    }
    return answered;
}

int OEngine::OnRButtonDown(int, int) {
    return 0;
}
int OEngine::OnRButtonUp(int, int) {
    return 0;
}

OClipControl* OEngine::OnLButtonDown(int pointX, int pointY) {
    mouseDown = true;
    OClipControl* answered = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        OClipControl* control = controls[i];
        if (control->visible && control->OnLButtonDown(pointX - this->x, pointY - this->y))
            answered = control;
    }
    return answered;
}

OClipControl* OEngine::OnLButtonUp(int pointX, int pointY) {
    mouseDown = false;
    OClipControl* answered = nullptr;
    OClipControl* fired = nullptr;
    // Stops at the first control that answers with pressed set, so one release gives at most one
    // click.
    for (std::size_t i = 0; i < controls.size() && !fired; ++i) {
        OClipControl* control = controls[i];
        if (!control->visible)
            continue;
        if (!control->OnLButtonUp(pointX - this->x, pointY - this->y))
            continue;
        answered = control;
        if (control->pressed)
            fired = control;
    }
    if (fired)
        OnControlClicked(static_cast<OClipButton*>(fired));
    // A press belongs to one release only: a flag left standing would let a
    // later press elsewhere fire this control when released over it.
    for (OClipControl* control : controls)
        control->pressed = false;
    return fired ? fired : answered;
}

void OEngine::MoveFocus() {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!controls[i]->focused)
            continue;
        controls[i]->SetFocus(false);
        const std::size_t next = (i + 1) % controls.size();
        controls[next]->SetFocus(true);
        // Skips past the control just focused, which would otherwise pass the focus on at once.
        // From the last control the focus wraps to index 0.
        i = next;
    }
}

void OEngine::PasteClipboard() {
    if (!window)
        return;
    char text[kMaxPasteLength + 1] = {};
    window->GetClipboardText(text, kMaxPasteLength);
    for (const char* c = text; *c; ++c) {
        // Focus is looked up anew for each character, so the rest of the text follows a focus that
        // moves. The cast keeps byte 0xE9 at 233 rather than a negative value.
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i]->focused)
                controls[i]->OnChar(static_cast<unsigned char>(*c), 0);
        }
    }
}

// Tab and the paste keys are used up here and do not reach a control's OnKeyDown.
int OEngine::OnKeyDown(int vk, int modifiers) {
    if (vk == platform::vk::Tab) {
        MoveFocus();
    } else if (IsPasteKey(vk, modifiers)) {
        PasteClipboard();
    } else {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i]->focused)
                controls[i]->OnKeyDown(vk, modifiers);
        }
    }
    return 0;
}

int OEngine::OnKeyUp(int, int) {
    return 0;
}

void OEngine::OnControlClicked(OClipButton*) {}

void OEngine::OnChar(int ch, int modifiers) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i]->focused)
            controls[i]->OnChar(ch & 0xFF, modifiers);
    }
}

void OEngine::OnChildClosed(OEngine*, int) {}
void OEngine::OnClipFinished(OClip*) {}
void OEngine::OnClipWaypoint(OClip*, PointSpeed) {}
void OEngine::OnClipPathEnd(OClip*, PointSpeed) {}
