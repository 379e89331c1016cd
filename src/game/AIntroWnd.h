#pragma once

#include "framework/screen/OEngine.h"

#include <memory>

class AScrollText;

// The first screen: a 400×400 picture with the version line. It ends after
// more than 7000 ms, on a left-button release or on any key (the main window
// keeps F1 to F3); its end starts the music, makes the window the 800×600
// game window centred on the desktop and shows the game screen.
class AIntroWnd : public OEngine {
public:
    static constexpr unsigned kShowMs = 7000;

    // A missing or unreadable "clp/i1.clp" shows "File i1.clp not found!!!"
    // and ends the process with kReinstallExitCode.
    AIntroWnd(OWindow* window, int x, int y, int width, int height);
    // Takes its parts off the lists before its members delete them.
    ~AIntroWnd() override;

    // Called once after construction; does nothing else.
    bool Init();

    void Tick(int elapsedMs) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int vk, int modifiers) override;
    void ShowModal(ScreenHolder* holder) override;
    void Close(int result) override;

    // Milliseconds since the intro was shown.
    unsigned elapsedTotal = 0;
    std::unique_ptr<OClip> picture;
    std::unique_ptr<AScrollText> version; // the version line
};
