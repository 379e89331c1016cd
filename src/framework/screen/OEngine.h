#pragma once

#include "framework/image/OBitmap.h"
#include "framework/image/Rect.h"
#include "framework/screen/PointSpeed.h"

#include <memory>
#include <vector>

class OClip;
class OClipButton;
class OClipControl;
class OWindow;
struct ScreenHolder;

// How a screen redraws on its tick; any other value draws nothing.
namespace DrawMode {
enum : int {
    Full = 1,
    Dirty = 3,
};
} // namespace DrawMode

// The base of every screen and dialog: a rectangle of the window with its
// own back buffer, the sprites it moves, animates and draws in list order,
// and the controls it routes input to. Screens stack modally through a
// ScreenHolder; only the one on top is ticked and gets input.
//
// A sprite stands in a screen's lists at most once, and every control is
// also in the sprite list. Sprite hooks called from Tick must not delete the
// sprite they are given: a sprite ends by getting lifetime 0.
class OEngine {
public:
    // Movement steps per tick are capped, so a stalled frame does not make
    // sprites jump across the screen.
    static constexpr double kMaxTickSteps = 5.0;

    OEngine(OWindow* window, int x, int y, int width, int height);
    virtual ~OEngine();
    OEngine(const OEngine&) = delete;
    OEngine& operator=(const OEngine&) = delete;

    virtual void RemoveAllClips(bool destroy);
    virtual void RemoveClip(OClip* clip, bool destroy);
    virtual void RemoveControl(OClip* control, bool destroy);
    virtual void RemoveDeadClips(bool destroy);
    virtual void AddClip(OClip* clip);
    virtual void AddControl(OClipControl* control);
    virtual void Tick(int elapsedMs);
    virtual OClipControl* OnMouseMove(int x, int y);
    virtual int OnRButtonDown(int x, int y);
    virtual int OnRButtonUp(int x, int y);
    virtual OClipControl* OnLButtonDown(int x, int y);
    virtual OClipControl* OnLButtonUp(int x, int y);
    virtual int OnKeyDown(int vk, int modifiers);
    virtual int OnKeyUp(int vk, int modifiers);
    virtual void OnControlClicked(OClipButton* control);
    virtual void OnChar(int ch, int modifiers);
    virtual void OnChildClosed(OEngine* child, int result);
    virtual void OnClipFinished(OClip* clip);
    virtual void OnClipWaypoint(OClip* clip, PointSpeed waypoint);
    virtual void OnClipPathEnd(OClip* clip, PointSpeed waypoint);
    virtual void ShowModal(ScreenHolder* holder);
    virtual void Close(int result);

    void ResetFields();
    bool SetRect(int x, int y, int width, int height);
    void SortClipsByDepth();
    void SetClipVisible(OClip* clip, bool visible);
    static int Sign(double v);

    // Redraw (the ignored argument is part of the paint interface).
    void DrawAll(int unused = 0);
    void TrackClip(OClip* clip, std::vector<Rect>& dirty);
    void RedrawDirty();
    void InvalidateClip(OClip* clip);
    void RedrawBelow();
    // Adds a rectangle to the list, absorbing every entry it overlaps in one
    // pass; an empty rectangle is dropped.
    static void MergeRect(std::vector<Rect>& dirty, Rect rect);

    OWindow* window = nullptr;
    std::vector<Rect> dirtyRects;
    std::vector<OClip*> clips;
    std::vector<OClipControl*> controls;
    int drawMode = DrawMode::Full;
    int backgroundColor = 0;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool present = true;
    bool mouseDown = false;
    std::unique_ptr<OBitmap> backBuffer;
    OEngine* below = nullptr;
    bool skipNextDraw = false;
    ScreenHolder* holder = nullptr;

private:
    bool Contains(const OClip* clip) const;
    bool IsShownIn(const ScreenHolder& stack) const;
    void EraseControl(const OClip* clip);
    void MoveClip(OClip& clip, double steps);
    void FollowPath(OClip& clip, double steps);
    void PasteClipboard();
    void MoveFocus();
    void DrawClipInside(OClip& clip, const Rect& dirty);
    void Present(const Rect* area);
};
