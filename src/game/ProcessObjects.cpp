#include "game/ProcessObjects.h"

#include "game/OMainWindow.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"

OMusic* g_music = nullptr;
OMainWindow* g_mainWindow = nullptr;

ProcessObjects::ProcessObjects()
    : previousSound_(g_sound), sound_(std::make_unique<OSound>()),
      music_(std::make_unique<OMusic>()), mainWindow_(std::make_unique<OMainWindow>()) {
    g_sound = sound_.get();
    g_music = music_.get();
    g_mainWindow = mainWindow_.get();
}

ProcessObjects::~ProcessObjects() {
    g_mainWindow = nullptr;
    mainWindow_.reset();
    g_music = nullptr;
    music_.reset();
    g_sound = previousSound_;
    sound_.reset();
}
