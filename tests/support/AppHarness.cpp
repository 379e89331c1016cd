/*
 * Runs the game inside the test's process on headless backends, with the test taking the place of
 * the event loop. The constructor resets the process-wide values, Start builds the objects and the
 * window, and StartGame and StartPlaying each go one stage further. The input helpers and Tick
 * call the window's handlers directly, whereas Shutdown runs the real loop to its end. The free
 * functions read and write the game's encrypted files, using the names and keys of a default
 * GameFiles.
 */
#include "support/AppHarness.h"

#include "framework/screen/OClip.h"
#include "framework/screen/ScreenHolder.h"
#include "game/AGameWnd.h"
#include "game/BattleField.h"
#include "game/GameFiles.h"
#include "game/GameGlobals.h"
#include "game/OMainWindow.h"
#include "game/ProcessObjects.h"
#include "platform/Keys.h"
#include "platform/Random.h"
#include "store/EncryptedTextFile.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

namespace gametest {

namespace {

// Every value that outlives a run, as a starting program has it.
void ResetProcessState() {
    // The qualified name matters: without it this function would call itself.
    test_support::ResetProcessState();
    g_newGameNeeded = false;
    g_musicEnabled = true;
    g_pendingGameKind = 0;
    g_pauseBlinkTime = 0;
    g_lastShownScore.reset();
    g_optionsLoadFailed = false;
    g_gameFiles = GameFiles{};
    // A fixed seed gives each run the same random sequence.
    platform::srand(1);
}

} // namespace

bool ReadPlayerData(OConfig& data) {
    const GameFiles files;
    std::string text;
    // Cleared before the read, so a failure leaves no old values behind.
    data.Clear();
    if (!LoadEncryptedFile(files.playerDataFile.c_str(), text, files.playerDataKey.c_str(), 8))
        return false;
    data.LoadFromString(text);
    return true;
}

void WritePlayerData(OConfig& data) {
    const GameFiles files;
    // A failed ASSERT returns from this helper only; the calling test goes on unless it checks for
    // the failure.
    ASSERT_TRUE(SaveEncryptedFile(files.playerDataFile.c_str(), data.SaveToText(),
                                  files.playerDataKey.c_str(), 8));
}

OConfig ReadGameConfig() {
    const GameFiles files;
    std::string text;
    OConfig config;
    // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failure the
    // test is marked failed and whatever text holds is still parsed.
    EXPECT_TRUE(LoadEncryptedFile(files.configFile.c_str(), text, files.configKey.c_str(),
                                  static_cast<int>(files.configKey.size())));
    config.LoadFromString(text);
    return config;
}

void WriteGameConfig(OConfig& config) {
    const GameFiles files;
    ASSERT_TRUE(SaveEncryptedFile(files.configFile.c_str(), config.SaveToText(),
                                  files.configKey.c_str(),
                                  static_cast<int>(files.configKey.size())));
}

AppHarness::AppHarness() : platform_(platform::HeadlessPlatform::install()) {
    ResetProcessState();
}

AppHarness::~AppHarness() {
    if (objects_ && !shutDown_ && !exitCode_)
        Shutdown();
    // The objects go before the values are reset. The scratch folder and then the platform follow
    // as members, in reverse order of declaration.
    objects_.reset();
    ResetProcessState();
}

bool AppHarness::Start() {
    objects_ = std::make_unique<ProcessObjects>();
    OMainWindow& main = window();
    try {
        if (!CreateGameWindow(main))
            return false;
    } catch (const platform::HeadlessShell::Exit& exit) {
        exitCode_ = exit.code;
        main.ReleaseScreenSet();
        return false;
    }
    main.ShowAndUpdate();
    return true;
}

bool AppHarness::StartGame() {
    if (!Start())
        return false;
    Key(platform::vk::Space);
    return current() == g_battleField;
}

bool AppHarness::StartPlaying() {
    if (!StartGame())
        return false;
    Tick();
    return g_battleField->board != nullptr;
}

int AppHarness::Shutdown() {
    // Set first, so that the destructor does not shut down a second time.
    shutDown_ = true;
    // Queued before Run, because Run holds this thread and the test could not post it later.
    display().post(platform::Event::keyDown(platform::vk::F4, platform::ModAlt));
    return window().Run();
}

void AppHarness::Tick(int elapsedMs) {
    // The clock moves first, so a handler that reads it sees the elapsed time already passed.
    clock().advance(static_cast<std::uint32_t>(elapsedMs));
    window().OnTick(elapsedMs);
}

// The condition is tested before each tick and once after the last, so one that already holds
// costs no tick. The default 2000 ticks of 30 ms allow 60 seconds of game time.
bool AppHarness::TickUntil(const std::function<bool()>& condition, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        if (condition())
            return true;
        Tick();
    }
    return condition();
}

void AppHarness::MouseMove(int x, int y) {
    // The display's cursor and the handler's arguments are kept equal, for code that asks the
    // display instead.
    display().setCursor({x, y});
    window().OnMouseMove(x, y);
}

void AppHarness::LeftDown(int x, int y) {
    MouseMove(x, y);
    display().setLeftButtonDown(true);
    window().OnLButtonDown(x, y);
}

void AppHarness::LeftUp(int x, int y) {
    MouseMove(x, y);
    display().setLeftButtonDown(false);
    window().OnLButtonUp(x, y);
}

void AppHarness::LeftClick(int x, int y) {
    LeftDown(x, y);
    LeftUp(x, y);
}

void AppHarness::ClickOn(const OEngine& screen, const OClip& control) {
    // Control positions are relative to the screen. A screen at 10 with a control at 20.7 and 25
    // wide gives 10 + 20 + 12 = 42.
    LeftClick(screen.x + static_cast<int>(control.x) + control.width / 2,
              screen.y + static_cast<int>(control.y) + control.height / 2);
}

void AppHarness::RightDown(int x, int y) {
    MouseMove(x, y);
    window().OnRButtonDown(x, y);
}

void AppHarness::RightUp(int x, int y) {
    MouseMove(x, y);
    window().OnRButtonUp(x, y);
}

// Sends no character; text input needs Char as well.
void AppHarness::Key(int vk, int modifiers) {
    window().OnKeyDown(vk, modifiers);
    window().OnKeyUp(vk, modifiers);
}

void AppHarness::Char(int ch, int modifiers) {
    window().OnChar(ch, modifiers);
}

OMainWindow& AppHarness::window() const {
    return *g_mainWindow;
}

BattleField& AppHarness::game() const {
    return *g_battleField;
}

OEngine* AppHarness::current() const {
    return g_screenHolder.current;
}

} // namespace gametest
