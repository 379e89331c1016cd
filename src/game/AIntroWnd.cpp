/*
 * Shows a picture with a version line for a limited time and then hands the window to the game
 * screen. The constructor builds and lists both clips, and ShowModal starts the clock that Tick
 * advances. Timeout, button release and key press all end in Close, which works on the shared
 * g_screenHolder, g_music and g_battleField. Close has to clear the current screen before it shows
 * the next one.
 */
#include "game/AIntroWnd.h"

#include "framework/richtext/AScrollText.h"
#include "framework/richtext/TextAlign.h"
#include "framework/screen/ScreenHolder.h"
#include "framework/window/ErrorBox.h"
#include "framework/window/OWindow.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/GameVersion.h"
#include "game/ProcessObjects.h"
#include "game/ReinstallExit.h"
#include "game/WindowPlacement.h"
#include "platform/Shell.h"
#include "sound/OMusic.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kPictureColorKey = 0x004129;
constexpr int kVersionRightMargin = 33;
constexpr int kVersionHeight = 50;
constexpr int kVersionX = 13;
constexpr int kVersionY = 365;
constexpr double kVersionDepth = -1000.0;

TextStyle VersionStyle() {
    TextStyle style{};
    style.textColor = 0x00FF00;
    style.backColor = 0x003A00;
    style.flags = 0;
    style.charset = 1;
    style.sizePt = 9;
    // snprintf cuts the name to the size of the face array and terminates it.
    std::snprintf(style.face, sizeof style.face, "%s", "arial");
    return style;
}

} // namespace

AIntroWnd::AIntroWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : OEngine(hostWindow, left, top, w, h) {
    picture = std::make_unique<OClip>();
    if (!picture->Load("clp/i1.clp")) {
        ErrorBox("File i1.clp not found!!!");
        platform::shell().exit(kReinstallExitCode);
    }
    picture->SetColorKey(kPictureColorKey);

    const TextStyle style = VersionStyle();
    // At a width of 400 the text box is 367 wide; starting at x 13, it ends at 380, and the
    // right-aligned line ends near there.
    version = std::make_unique<AScrollText>(&style, 0, 0, w - kVersionRightMargin, kVersionHeight,
                                            "", 0, false, 0);
    version->shadowOn = true;
    version->Clear();
    version->x = kVersionX;
    version->y = kVersionY;
    version->depth = kVersionDepth;
    const std::string versionLine = std::string("Version ") + kGameVersion + " \n";
    version->SetText(versionLine, static_cast<int>(TextAlign::Right), false);
    version->Render(0, false);

    AddClip(picture.get());
    AddClip(version.get());
    SetClipVisible(version.get(), true);
}

AIntroWnd::~AIntroWnd() {
    // The members are destroyed before the OEngine base, which would otherwise still list deleted
    // clips.
    RemoveClip(picture.get(), false);
    RemoveClip(version.get(), false);
}

bool AIntroWnd::Init() {
    return true;
}

void AIntroWnd::ShowModal(ScreenHolder* screenHolder) {
    // Time that passes between construction and showing does not count.
    elapsedTotal = 0;
    OEngine::ShowModal(screenHolder);
}

void AIntroWnd::Tick(int elapsedMs) {
    elapsedTotal += static_cast<unsigned>(elapsedMs);
    // Exactly 7000 ms is not enough: with ticks of 16 ms the 437th reaches 6992 and the 438th, at
    // 7008, closes. The object must outlive Close, because elapsedTotal is written after it.
    if (elapsedTotal > kShowMs) {
        Close(0);
        elapsedTotal = 0;
        return;
    }
    OEngine::Tick(elapsedMs);
}

OClipControl* AIntroWnd::OnLButtonUp(int, int) {
    Close(0);
    return nullptr;
}

int AIntroWnd::OnKeyDown(int vk, int modifiers) {
    // Close runs first, so the game screen has already been shown when the base class gets the
    // key.
    Close(0);
    OEngine::OnKeyDown(vk, modifiers);
    return 0;
}

// The intro was shown over no screen: closing it leaves none current until
// the game screen is shown in the window's game size.
void AIntroWnd::Close(int result) {
    g_screenHolder.current = nullptr;
    if (g_music)
        LoadMusicPlaylist(*g_music, g_musicEnabled);
    OEngine::Close(result);
    // Without a game screen the intro just closes, and no screen is made current here.
    if (!g_battleField)
        return;
    CentreOnScreen(*window, g_battleField->width, g_battleField->height);
    g_battleField->ShowModal(&g_screenHolder);
}
