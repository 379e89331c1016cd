// The program: builds the process-wide objects, runs the game in its window
// and tears everything down again. It reads and writes its files in the
// current folder (the data set's, build/game/).

#include "game/OMainWindow.h"
#include "game/ProcessObjects.h"
#include "platform/sdl/DesktopPlatform.h"

#include <csignal>

int main() {
    // Under a file-size limit a write past it would end the game at once,
    // in the middle of a save; ignored, the write fails and the save says so
    // and keeps the previous file, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    platform::installDesktopPlatform();
    ProcessObjects objects;
    return WinMain();
}
