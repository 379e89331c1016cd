#pragma once

#include "boards/PictureSet.h"
#include "game/AGameWnd.h"
#include "store/OConfig.h"

#include <memory>
#include <string>
#include <vector>

class CGenericGrid;
class OClip;

// The game screen with its board: it loads the level configuration and the
// piece pictures once, builds the board of a new game, advances to the next
// level when a board is won, ends the game when one is lost or the last level
// is done, hands the mouse to the board before the screen sees it, and keeps
// the running game in the player-data file and across a pause.
class BattleField : public AGameWnd {
public:
    // Piece pictures: clp/set01/000 (the joker) to 039, and the five extras
    // of clp/set02/001 to 005 (hint button, piece shadow, counter digits).
    static constexpr int kBallClipCount = 40;
    static constexpr int kExtraClipCount = 5;

    // Shows the configuration error and ends the process with kReinstallExitCode
    // when the level configuration cannot be read or cannot be played.
    BattleField(OWindow* window, int x, int y, int width, int height);
    ~BattleField() override;

    void Tick(int elapsedMs) override;
    OClipControl* OnMouseMove(int x, int y) override;
    int OnRButtonDown(int x, int y) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int vk, int modifiers) override;
    // A new game of the current kind and difficulty at level 1.
    void NewGame() override;
    // The running game under "savedgame", then every option, into the file.
    void SaveOptions() override;
    // Every option, then the saved game back (autosave on) or a new game asked for.
    void LoadOptions(bool initial) override;
    void Pause(bool takeSnapshot) override;
    void Resume(bool restoreSnapshot) override;
    void ApplySkins() override;

    // The board replaced by the self-playing board of the kind at level 1.
    virtual void StartDemo();
    // The running board and its level into a saved-game store; nothing
    // without a board.
    virtual void SaveGameTo(OConfig* store);
    // A board of the current kind at the store's level, restored from it.
    virtual void RestoreGameFrom(OConfig* store);

    // The saved game a save keeps: the running board's, or while a pause runs
    // the game the pause put away (never the demo board).
    OConfig KeptGame();
    // The score of the running board's last completed turn, the turn its
    // saved game holds: a move still playing when the game is put away has
    // not scored yet. After a game over, its final score.
    int KeptScore() override;
    // A level's ending that a pause or the exit cuts short is played out at
    // once: a won level goes on to the next, a lost game or a won last level
    // ends the game. True when it ended the game.
    bool FinishEnding();

    // The joker picture, then the picture each skin chooses; the board, if
    // any, takes the new set.
    void BuildPictureSet();

    OConfig pauseGame;  // the game put away while a pause runs
    OConfig gameConfig; // the level parameters of every kind and difficulty
    std::vector<std::unique_ptr<OClip>> ballClips;
    PictureSet pictureSet; // entries borrowed from ballClips
    // Borrowed from extraClipOwners; boards are given this list.
    std::vector<OClip*> extraClips;
    std::string levelPrefix; // kind word + difficulty word: "generic_novice"
    int levelNumber = 1;     // of the running board, from 1
    std::unique_ptr<CGenericGrid> board;

private:
    void LoadGameConfig();
    void LoadPieceClips();
    // The prefix of the current kind and difficulty.
    void BuildLevelPrefix();
    // The board of the current kind at the level; the demo class when asked.
    void BuildBoard(bool demo, int level);
    void DeleteBoard();
    // Called once the board has finished its level.
    void EndLevel();
    void AdvanceLevel();
    // The saved game of the options store back, when it fits the
    // configuration; false asks for a new game instead.
    bool RestoreSavedGame();

    std::vector<std::unique_ptr<OClip>> extraClipOwners;
};
