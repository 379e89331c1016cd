// The program: builds the process-wide objects, runs the game in its window
// and tears everything down again. It reads and writes its files in the
// current folder (the data set's, build/game/).

#include "game/OMainWindow.h"
#include "game/ProcessObjects.h"
#include "platform/sdl/DesktopPlatform.h"

int main() {
    platform::installDesktopPlatform();
    ProcessObjects objects;
    return WinMain();
}
