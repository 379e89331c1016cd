#pragma once

#include "framework/window/OWindow.h"

#include <memory>

struct ScreenSet;

// The game's one window. Its create step builds every screen once and loads
// the shared sprite sets; its tick lets the music follow the window's focus
// and ticks the screen on top only; input goes to the screen on top, except
// F1 (music off), F2 (leave full screen) and F3 (music stops, window
// minimised); its destroy step stores the running game and the options and
// deletes everything it built.
//
// A button release reaches the screen on top only when that screen also took
// the press (the capture), so a release after a dialog opened is dropped.
class OMainWindow : public OWindow {
public:
    OMainWindow();
    ~OMainWindow() override;

    bool OnCreate() override;
    void OnDestroy() override;
    void OnTick(int elapsedMs) override;
    void OnPaint() override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnKeyDown(int vk, int modifiers) override;
    void OnKeyUp(int vk, int modifiers) override;
    void OnChar(int ch, int modifiers) override;

    // Writes the running game (never a pause's demo board), the name typed in
    // an open game-over dialog and the options to the player-data file, as
    // the destroy step does first; nothing before the game screen is built.
    // Needs no display: it is also what is kept when the display goes away
    // under the game.
    void StorePlayerData();

    // Destroys the screen set, the reverse of the order OnCreate made it in;
    // nothing happens when there is none. A start that ended half-way is
    // cleared up this way too.
    void ReleaseScreenSet();

private:
    bool gameScreenBuilt = false;
    std::unique_ptr<ScreenSet> screenSet;
};

// Sets the window up as the game's (black, borderless, 30 ms frames) and
// creates it as the 800×600 "Lumavale", which builds every screen; false when
// the window could not be created.
bool CreateGameWindow(OMainWindow& window);

// The program: creates g_mainWindow as the game's window, shows it and runs
// the loop. Returns the loop's exit code; a window that cannot be created
// says so on the standard error stream and returns 1.
int WinMain();
