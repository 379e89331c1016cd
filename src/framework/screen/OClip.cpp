/*
 * Animates a sprite that holds either frames of its own or child sprites as states. Tick gathers
 * time until the frame delay is reached, then runs the action stored in the shown frame's image,
 * which may advance, stop, finish, jump or notify. The shown image is kept in layers[0], and a
 * state copies its image up to its parent. Adding a frame to a sprite with states, or a state to
 * one with frames, empties it first.
 */
#include "framework/screen/OClip.h"

#include <algorithm>

OClip::OClip(DibSection* sharedStrip) : strip(sharedStrip) {
    Reset();
}

OClip::OClip(const OClip* source, int flags) {
    // CopyFrom returns early on a null source, so the fields need their starting values before it
    // runs.
    Reset();
    OClip::CopyFrom(source, flags);
}

OClip::~OClip() {
    Clear();
}

void OClip::OnWaypoint(PointSpeed) {}
void OClip::OnPathEnd(PointSpeed) {}
void OClip::OnFrameCommand(int, int) {}
void OClip::OnFinished() {}
void OClip::OnFrameChanged() {}

void OClip::Reset() {
    width = 0;
    height = 0;
    x = 0.0;
    y = 0.0;
    depth = 0.0;
    vx = 0.0;
    vy = 0.0;
    vz = 0.0;
    currentFrame = 0;
    frameCount = 0;
    currentState = 0;
    stateCount = 0;
    visible = true;
    stopped = false;
    parent = nullptr;
    // Gives layers the one slot that AddFrame, ShowFrame and CopyFrom write to. Clear leaves
    // layers empty, so Reset must follow it before the sprite is filled again.
    layers.assign(1, nullptr);
    // Tick counts down only lifetimes above 0, so -1 never runs out.
    lifetime = -1;
    frameDelay = 100;
    drawnRecord = DrawnRecord{};
    frameTime = 0;
}

void OClip::Clear() {
    // The strip lives only as long as the images placed in it; once they are
    // deleted it may be gone, and later images must not be placed in it.
    if (!frames.empty() || !states.empty())
        strip = nullptr;
    // Popping from the back deletes the newest first, an order that clear() does not promise.
    while (!states.empty())
        states.pop_back();
    while (!frames.empty())
        frames.pop_back();
    layers.clear();
}

OClip* OClip::AddState() {
    if (!frames.empty()) {
        Clear();
        Reset();
    }
    states.push_back(std::make_unique<OClip>(strip));
    OClip* state = states.back().get();
    // Set before the caller adds frames to the returned state, because AddFrame passes size and
    // image on to the parent. This sprite keeps ownership of the state.
    state->parent = this;
    stateCount = static_cast<int>(states.size());
    return state;
}

OClip* OClip::AddFrame(OBitmap* image) {
    if (!states.empty()) {
        Clear();
        Reset();
    }
    if (!image)
        return this;
    // The size grows to cover the largest frame each way: 30x40 and 50x20 give 50x40.
    width = std::max(width, image->Width());
    height = std::max(height, image->Height());
    // The sprite takes ownership of the image here, so the caller must not delete it.
    frames.emplace_back(image);
    frameCount = static_cast<int>(frames.size());
    layers[0] = frames.front().get();
    if (parent) {
        parent->width = std::max(parent->width, width);
        parent->height = std::max(parent->height, height);
        parent->layers[0] = layers[0];
    }
    return this;
}

void OClip::SetFrameAction(int action, int param1, int param2, int frame, int state) {
    if (!frames.empty()) {
        const int count = static_cast<int>(frames.size());
        // An index out of range, such as -1, means the last frame, so an action can be set right
        // after AddFrame without counting.
        OBitmap& image = *frames[frame >= 0 && frame < count ? frame : count - 1];
        image.action = action;
        image.param1 = param1;
        image.param2 = param2;
    } else if (!states.empty()) {
        stateCount = static_cast<int>(states.size());
        const int target = state >= 0 && state < stateCount ? state : 0;
        states[target]->SetFrameAction(action, param1, param2, frame, state);
    }
}

void OClip::ShowFrame(int frame) {
    frameTime = 0;
    // Wrapping to 0 is what makes animations loop: after frame 3 of four, AdvanceFrame asks for 4
    // and gets 0. The frame list must not be empty.
    if (frame < 0 || frame >= static_cast<int>(frames.size()))
        frame = 0;
    currentFrame = frame;
    // This hook runs while layers[0] still holds the old image; the parent's hook below runs after
    // its layer has changed.
    OnFrameChanged();
    layers[0] = frames[frame].get();
    if (parent) {
        parent->layers[0] = layers[0];
        parent->OnFrameChanged();
    }
}

void OClip::SetFrame(int frame, int state) {
    if (!frames.empty()) {
        ShowFrame(frame);
        return;
    }
    if (states.empty())
        return;
    stateCount = static_cast<int>(states.size());
    // State -1 keeps the current state; any other index out of range selects state 0.
    if (state != -1)
        currentState = state >= 0 && state < stateCount ? state : 0;
    else if (currentState < 0 || currentState >= stateCount)
        currentState = 0;
    OClip& shown = *states[currentState];
    frameCount = shown.frameCount;
    shown.SetFrame(frame, -1);
    // Read back because the state may have wrapped the index to 0. The parent's hook already ran
    // inside the state's ShowFrame, before this value was updated, hence the call below.
    currentFrame = shown.currentFrame;
    OnFrameChanged();
}

void OClip::SetDelay(int ms, int state) {
    // Without states the delay is the sprite's own; otherwise an index out of range, such as -1,
    // sets it for every state.
    if (states.empty()) {
        frameDelay = ms;
    } else if (state < 0 || state >= static_cast<int>(states.size())) {
        for (auto& each : states)
            each->SetDelay(ms, -1);
    } else {
        states[state]->SetDelay(ms, -1);
    }
}

void OClip::SetColorKey(int color) {
    for (auto& frame : frames)
        frame->SetColorKey(color);
    for (auto& state : states)
        state->SetColorKey(color);
}

// The waypoints come by value, so even the sprite's own path can be passed with replace: the copy
// survives the clear.
void OClip::AppendPath(std::deque<PointSpeed> waypoints, bool replace) {
    if (replace)
        path.clear();
    path.insert(path.end(), waypoints.begin(), waypoints.end());
}

OClip* OClip::CurrentStateClip() const {
    if (currentState < 0 || currentState >= static_cast<int>(states.size()))
        return nullptr;
    return states[currentState].get();
}

int OClip::FrameKey() const {
    if (states.empty())
        return currentFrame;
    const OClip* shown = CurrentStateClip();
    // State 2 at frame 15 gives 2015; keys stay distinct while a state has fewer than 1000 frames.
    // The frame is read from the state, since a state advancing by itself leaves the parent's
    // currentFrame unchanged.
    return currentState * 1000 + (shown ? shown->currentFrame : 0);
}

void OClip::Tick(int elapsedMs) {
    if (lifetime > 0)
        lifetime = std::max(0, lifetime - elapsedMs);
    if (frames.empty()) {
        if (OClip* shown = CurrentStateClip())
            shown->Tick(elapsedMs);
        return;
    }
    frameTime += elapsedMs;
    if (frameTime < frameDelay)
        return;
    // The parent holds the flag for all its states: it is fetched before the action and stored
    // after it, so a stop still holds once another state is shown.
    if (parent)
        stopped = parent->stopped;
    const int shown =
        currentFrame >= 0 && currentFrame < static_cast<int>(frames.size()) ? currentFrame : 0;
    RunFrameAction(*frames[shown]);
    if (parent)
        parent->stopped = stopped;
    // Not reduced by the delay: a long tick shows at most one more frame.
    frameTime = 0;
}

void OClip::AdvanceFrame() {
    if (!stopped && frames.size() >= 2)
        SetFrame(currentFrame + 1, -1);
}

void OClip::RunFrameAction(const OBitmap& frame) {
    const int param1 = frame.param1;
    const int param2 = frame.param2;
    switch (frame.action) {
    case FrameAction::Advance:
        AdvanceFrame();
        break;
    // Stop and Finish leave the frame as it is, so the action runs again after each further delay
    // while the sprite is ticked, unless a hook changes the frame.
    case FrameAction::Stop:
        stopped = true;
        break;
    case FrameAction::Finish:
        ActionTarget().lifetime = 0;
        ActionTarget().OnFinished();
        break;
    case FrameAction::Jump:
        if (stopped)
            break;
        // param1 is the frame and param2 the parent's state to enter, unless param2 marks a jump
        // within this sprite.
        if (parent && param2 != kSelfJump)
            parent->SetFrame(param1, param2);
        else
            SetFrame(param1, -1);
        break;
    case FrameAction::JumpAndStop:
        // Unlike Jump, this one also moves a sprite that is already stopped.
        if (parent && param2 != kSelfJumpAndStop)
            parent->SetFrame(param1, param2);
        else
            SetFrame(param1, -1);
        stopped = true;
        break;
    case FrameAction::Notify:
        ActionTarget().OnFrameCommand(param1, param2);
        AdvanceFrame();
        break;
    default:
        break;
    }
}

void OClip::CopyFrom(const OClip* source, int flags) {
    // Copying from itself would delete the source's images in Clear. A refused source leaves this
    // sprite untouched.
    if (!source || source == this || (!source->frames.empty() && !source->states.empty()))
        return;
    Clear();
    // Position, delay and current frame return to their defaults; only size, images with their
    // actions, and states are taken over.
    Reset();
    width = source->width;
    height = source->height;
    for (const auto& image : source->frames) {
        auto copy = std::make_unique<OBitmap>();
        copy->ShareFrom(image.get());
        copy->action = image->action;
        copy->param1 = image->param1;
        copy->param2 = image->param2;
        frames.push_back(std::move(copy));
    }
    frameCount = static_cast<int>(frames.size());
    if (!frames.empty())
        layers[0] = frames.front().get();
    for (const auto& state : source->states) {
        states.push_back(std::make_unique<OClip>(state.get(), flags));
        // The recursive copy has no parent yet; without this link its frame changes would not
        // reach layers[0] here.
        states.back()->parent = this;
    }
    stateCount = static_cast<int>(states.size());
    if (frames.empty() && !states.empty()) {
        const OClip& first = *states.front();
        frameCount = first.frameCount;
        if (frameCount != 0 && !first.frames.empty())
            layers[0] = first.frames.front().get();
    }
}
