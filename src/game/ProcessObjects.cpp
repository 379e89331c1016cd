/*
 * Owns the process-wide objects and keeps the global pointers in step with them. The pointers are
 * set once all three objects exist and are cleared one by one during teardown, each just before
 * its object is destroyed.
 */
#include "game/ProcessObjects.h"

#include "game/OMainWindow.h"
#include "platform/DisplayLoss.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"

OMusic* g_music = nullptr;
OMainWindow* g_mainWindow = nullptr;

namespace {

// The process ends right after this: the player's data is all there is
// left to keep.
void KeepPlayerDataOfLostDisplay() {
    if (g_mainWindow)
        g_mainWindow->StorePlayerData();
}

} // namespace

ProcessObjects::ProcessObjects()
    : previousSound_(g_sound), sound_(std::make_unique<OSound>()),
      music_(std::make_unique<OMusic>()), mainWindow_(std::make_unique<OMainWindow>()) {
    g_sound = sound_.get();
    g_music = music_.get();
    g_mainWindow = mainWindow_.get();
    platform::setDisplayLostHandler(KeepPlayerDataOfLostDisplay);
}

ProcessObjects::~ProcessObjects() {
    // The handler goes first, so a display lost during teardown cannot call into a window being
    // destroyed.
    platform::setDisplayLostHandler(nullptr);
    g_mainWindow = nullptr;
    mainWindow_.reset();
    g_music = nullptr;
    music_.reset();
    g_sound = previousSound_;
    sound_.reset();
}
