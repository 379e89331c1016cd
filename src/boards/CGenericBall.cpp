/*
 * Builds a piece from copies of a picture and a shadow template, and applies each change of place,
 * depth, delay, path or animation to both. Because the two stay in step, the shadow can serve as
 * the record from which a replaced picture takes up its state.
 */
#include "boards/CGenericBall.h"

#include "framework/screen/OClip.h"

CGenericBall::CGenericBall(OClip* pictureTemplate, OClip* shadowTemplate, int ballColour)
    : picture(std::make_unique<OClip>(pictureTemplate, 0)),
      shadow(std::make_unique<OClip>(shadowTemplate, 0)), colour(ballColour) {}

// Defaulted here, where OClip is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
CGenericBall::~CGenericBall() = default;

void CGenericBall::ReplacePicture(OClip* newPicture) {
    // Takes ownership and deletes the old picture, so the pointer must be non-null and come from
    // new. From here on the shadow alone still holds the animation's state.
    picture.reset(newPicture);
    picture->SetFrame(shadow->currentFrame, -1);
    picture->stopped = shadow->stopped;
    picture->x = shadow->x;
    picture->y = shadow->y;
    picture->depth = shadow->depth - 1;
    picture->SetDelay(shadow->frameDelay, -1);
    picture->AppendPath(shadow->path, true);
    OBitmap* shown = picture->layers.empty() ? nullptr : picture->layers[0];
    const OBitmap* shadowShown = shadow->layers.empty() ? nullptr : shadow->layers[0];
    if (shown && shadowShown) {
        shown->action = shadowShown->action;
        shown->param1 = shadowShown->param1;
        shown->param2 = shadowShown->param2;
    }
}

void CGenericBall::PlaceAt(double x, double y) {
    picture->x = shadow->x = x;
    picture->y = shadow->y = y;
}

void CGenericBall::SetDepth(double pictureDepth) {
    picture->depth = pictureDepth;
    shadow->depth = pictureDepth + 1;
}

void CGenericBall::SetDelay(int ms) {
    picture->SetDelay(ms, -1);
    shadow->SetDelay(ms, -1);
}

void CGenericBall::SetPath(const std::deque<PointSpeed>& path) {
    picture->AppendPath(path, true);
    shadow->AppendPath(path, true);
}

void CGenericBall::Unstop() {
    picture->stopped = shadow->stopped = false;
}

void CGenericBall::SetAnimating() {
    for (OClip* sprite : {picture.get(), shadow.get()}) {
        sprite->stopped = false;
        sprite->SetFrameAction(FrameAction::Advance, 0, 0, 0, -1);
    }
}

void CGenericBall::StopAtFrameZero() {
    picture->SetFrameAction(FrameAction::Stop, 0, 0, 0, -1);
    shadow->SetFrameAction(FrameAction::Stop, 0, 0, 0, -1);
}

void CGenericBall::ExpireSprites() {
    picture->lifetime = shadow->lifetime = 0;
}
