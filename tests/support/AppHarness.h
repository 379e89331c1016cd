#pragma once

// The whole game on the headless platform, for tests: the real data set in a
// scratch current folder, the process-wide objects built as the program's
// entry builds them, and the main window's handlers driven directly (mouse,
// keys, characters, ticks). Nothing waits: time moves only when a test ticks.

#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"
#include "store/OConfig.h"
#include "support/AppScratchDir.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class BattleField;
class OClip;
class OEngine;
class OMainWindow;
class ProcessObjects;

namespace gametest {

// The player-data file of the current folder, deciphered; empty (and false)
// when it cannot be read.
bool ReadPlayerData(OConfig& data);
// Writes the player-data file the way the game does.
void WritePlayerData(OConfig& data);
// The shipped level configuration, deciphered and parsed.
OConfig ReadGameConfig();
void WriteGameConfig(OConfig& config);

// The game on the headless platform. Each harness installs fresh headless
// backends and puts every process-wide value back to how a starting program
// finds it.
class AppHarness {
public:
    static constexpr int kTickMs = 30;

    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Builds the process-wide objects and creates and shows the window as
    // the program's entry does. False when the start ended the process
    // (exitCode() has the code; shell().boxes() the message).
    bool Start();
    // Start, then a key ends the intro: the game screen is current.
    bool StartGame();
    // StartGame, then the first tick: a board is in play.
    bool StartPlaying();
    // Ends the run as Alt+F4 does and lets the loop end (the window's
    // destroy step runs); returns the loop's exit code.
    int Shutdown();
    std::optional<int> exitCode() const { return exitCode_; }

    void Tick(int elapsedMs = kTickMs);
    // Ticks until the condition holds, at most maxTicks times; true when it held.
    bool TickUntil(const std::function<bool()>& condition, int maxTicks = 2000);

    void MouseMove(int x, int y);
    void LeftDown(int x, int y);
    void LeftUp(int x, int y);
    void LeftClick(int x, int y);
    // A left click on the middle of a control of the screen.
    void ClickOn(const OEngine& screen, const OClip& control);
    void RightDown(int x, int y);
    void RightUp(int x, int y);
    void Key(int vk, int modifiers = 0);
    void Char(int ch, int modifiers = 0);

    OMainWindow& window() const;
    BattleField& game() const;
    OEngine* current() const;

    platform::HeadlessClock& clock() const { return platform_.clock; }
    platform::HeadlessDisplay& display() const { return platform_.display; }
    platform::HeadlessFonts& fonts() const { return platform_.fonts; }
    platform::HeadlessShell& shell() const { return platform_.shell; }
    platform::HeadlessAudio& audio() const { return platform_.audio; }
    platform::HeadlessSequencer& sequencer() const { return platform_.sequencer; }
    const ScratchGameDir& dir() const { return dir_; }

private:
    platform::HeadlessPlatform platform_;
    ScratchGameDir dir_;
    std::unique_ptr<ProcessObjects> objects_;
    std::optional<int> exitCode_;
    bool shutDown_ = false;
};

} // namespace gametest
