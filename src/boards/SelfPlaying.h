#pragma once

#include "boards/BoardState.h"
#include "boards/PictureSet.h"
#include "framework/controls/OClipButton.h"

#include <string>
#include <utility>
#include <vector>

class OClip;
class OConfig;
class OEngine;

// What the four self-playing boards of the pause share, around the board of
// their kind: clicks do nothing, the hint button is hidden, and every tick
// that leaves the board idle plays the move its own search finds. Nothing
// they match scores, since only a player's click turns scoring on. Each says
// only how it plays the move found.
template <class Board>
class SelfPlaying : public Board {
public:
    SelfPlaying(OEngine* ownerScreen, const PictureSet* pictureSet, std::vector<OClip*>* extras,
                OConfig* gameConfig, const std::string& prefix, int level)
        : Board(ownerScreen, pictureSet, extras, gameConfig, prefix, level) {
        this->hintButton->visible = false;
    }

    void OnLButtonDown(int, int) override {}
    void OnRButtonDown(int, int) override {}
    void Tick(int elapsedMs) override {
        Board::Tick(elapsedMs);
        if (this->state == BoardState::Idle && this->FindMove())
            PlayFoundMove();
    }

protected:
    // Plays the move the last FindMove found.
    virtual void PlayFoundMove() = 0;
};
