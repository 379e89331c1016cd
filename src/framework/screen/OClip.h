#pragma once

#include "framework/image/OBitmap.h"
#include "framework/screen/DrawnRecord.h"
#include "framework/screen/PointSpeed.h"

#include <deque>
#include <memory>
#include <vector>

class DibSection;

// What a frame does once the sprite's frame delay has run out. Scoped names
// that still read as the plain ints stored in the images.
namespace FrameAction {
enum : int {
    Advance = 0,
    Stop = 1,
    Finish = 2,
    Jump = 3,
    JumpAndStop = 4,
    Notify = 5,
};
} // namespace FrameAction

// An animated sprite: either a frame clip (a list of images shown one after
// the other) or a state clip (a list of child frame clips, the current one
// being what the sprite shows). Position, depth and velocity are in
// screen-local pixels; the screen moves the sprite along its path and calls
// Tick once per frame, which runs the current image's frame script.
class OClip {
public:
    // A JumpAndStop whose second parameter is this value acts on the state
    // itself rather than on its parent.
    static constexpr int kSelfJumpAndStop = 1000;
    // A Jump whose second parameter is this value acts on the state itself.
    static constexpr int kSelfJump = -1;

    explicit OClip(DibSection* strip = nullptr);
    OClip(const OClip* source, int flags);
    virtual ~OClip();
    OClip(const OClip&) = delete;
    OClip& operator=(const OClip&) = delete;

    // Reads a sprite archive into this sprite (defined with the archive reader).
    virtual bool Load(const char* path);
    // Makes this sprite a copy of the source whose images share the source's
    // pixels; runtime fields (position, delay, lifetime...) take their defaults.
    virtual void CopyFrom(const OClip* source, int flags);
    virtual void OnWaypoint(PointSpeed waypoint);
    virtual void OnPathEnd(PointSpeed waypoint);
    virtual void OnFrameCommand(int param1, int param2);
    virtual void OnFinished();
    virtual void Tick(int elapsedMs);
    virtual void OnFrameChanged();

    // Every field back to its default, with one empty place for layer 0;
    // frames, states, path and strip are left alone.
    void Reset();
    // Deletes the states and frames and empties the layer list.
    void Clear();
    OClip* AddState();
    // Takes ownership of the image; a null image adds nothing.
    OClip* AddFrame(OBitmap* image);
    void SetFrameAction(int action, int param1, int param2, int frame, int state);
    // Shows a frame of the given state (-1 keeps the current state); indices
    // out of range select 0.
    void SetFrame(int frame, int state);
    // A state out of range sets the delay of every state.
    void SetDelay(int ms, int state);
    // -1 keys each image on its own top-left pixel colour.
    void SetColorKey(int color);
    void AppendPath(std::deque<PointSpeed> path, bool replace);

    // Identifies the picture shown, for the redraw's change detection.
    int FrameKey() const;
    bool IsEmpty() const { return frames.empty() && states.empty(); }

    int width = 0;
    int height = 0;
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
    double vx = 0.0;
    double vy = 0.0;
    double vz = 0.0;
    int currentFrame = 0;
    int frameCount = 0;
    int currentState = 0;
    int stateCount = 0;
    bool visible = true;
    bool stopped = false;
    std::vector<std::unique_ptr<OBitmap>> frames;
    std::vector<std::unique_ptr<OClip>> states;
    OClip* parent = nullptr;
    // Images drawn for the sprite, in order; layer 0 is the current frame.
    // Not owned.
    std::vector<OBitmap*> layers;
    int lifetime = -1;
    int frameDelay = 100;
    DrawnRecord drawnRecord;
    int frameTime = 0;
    std::deque<PointSpeed> path;
    DibSection* strip = nullptr;

private:
    void ShowFrame(int frame);
    void RunFrameAction(const OBitmap& frame);
    void AdvanceFrame();
    OClip* CurrentStateClip() const;
    OClip& ActionTarget() { return parent ? *parent : *this; }
};
