#pragma once

#include <memory>

class OMainWindow;
class OMusic;
class OSound;

// The process-wide sound, music and main window. The music worker thread
// starts with g_music.
extern OMusic* g_music;
extern OMainWindow* g_mainWindow;

// Builds g_sound, g_music and g_mainWindow, in this order, and tears them
// down in reverse. The program's entry makes one after installing the
// desktop backends, a test after installing the headless ones, so nothing
// touches a device while the program loads and nothing depends on the order
// in which files are initialised. While they live, a display that goes away
// under the game has the main window store the player's data first.
class ProcessObjects {
public:
    ProcessObjects();
    ~ProcessObjects();
    ProcessObjects(const ProcessObjects&) = delete;
    ProcessObjects& operator=(const ProcessObjects&) = delete;

private:
    // A test program's own sound object, which g_sound points at again afterwards.
    OSound* previousSound_;
    std::unique_ptr<OSound> sound_;
    std::unique_ptr<OMusic> music_;
    std::unique_ptr<OMainWindow> mainWindow_;
};
