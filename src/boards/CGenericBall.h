#pragma once

#include <deque>
#include <memory>

class OClip;
struct PointSpeed;

// One piece of a board: a picture with a shadow that follows it, a colour, a
// removal mark and the cell it is moving to. The piece owns both sprites; its
// board takes them off the screen before the piece is deleted. Everything a
// board does to a piece's looks it does to the picture and the shadow alike.
class CGenericBall {
public:
    // Makes the piece's own copies of the two templates; they are on no screen
    // yet.
    CGenericBall(OClip* pictureTemplate, OClip* shadowTemplate, int colour);
    ~CGenericBall();

    CGenericBall(const CGenericBall&) = delete;
    CGenericBall& operator=(const CGenericBall&) = delete;

    // Gives the piece a new picture that carries on exactly where the shadow
    // is: position, frame, delay, path and the action of the frame it shows.
    // The old picture must already be off the screen.
    void ReplacePicture(OClip* newPicture);

    void PlaceAt(double x, double y);
    // The picture at the given depth, the shadow one step behind it.
    void SetDepth(double pictureDepth);
    void SetDelay(int ms);
    // Both sprites follow the path from where they stand; any old path is
    // dropped.
    void SetPath(const std::deque<PointSpeed>& path);
    void Unstop();
    // Un-stopped, and frame 0 no longer halts the animation.
    void SetAnimating();
    // The animation halts the next time it reaches frame 0.
    void StopAtFrameZero();
    // Marks both sprites finished, for one sweep of dead sprites off the screen.
    void ExpireSprites();

    std::unique_ptr<OClip> picture; // depth 0 at rest
    std::unique_ptr<OClip> shadow;  // depth 1 at rest, drawn behind the picture
    int colour;                     // 0 joker, 1 .. C - 1 ordinary, C collect piece
    bool marked = false;            // part of a found match
    int cell = -1;                  // where the piece moves or last moved to
};
