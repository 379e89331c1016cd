// The program: builds the process-wide objects, runs the game in its window
// and tears everything down again. Its folder is the one that holds it
// (build/game/, beside the data set), wherever it was started from: the game
// reads and writes its files there.

#include "game/OMainWindow.h"
#include "game/ProcessObjects.h"
#include "platform/Files.h"
#include "platform/sdl/DesktopPlatform.h"

#include <csignal>

int main() {
    // Under a file-size limit a write past it would end the game at once,
    // in the middle of a save; ignored, the write fails and the save says so
    // and keeps the previous file, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Without its own path (no /proc) the game plays in the current folder.
    platform::enterProgramFolder();
    platform::installDesktopPlatform();
    ProcessObjects objects;
    return WinMain();
}
