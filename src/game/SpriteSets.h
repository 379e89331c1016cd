#pragma once

#include <memory>
#include <vector>

class OClip;
class OClipButton;

// The shared sprite sets: templates loaded once at start-up that screens
// copy (OClip::CopyFrom) into sprites and controls of their own; a screen
// never shows a template itself. Indices are fixed.
//
// ButtonClip k is "clp/but<k>.clp" (26), PictureClip k "clp/bg<k>.clp" (15),
// PanelClip k "clp/jp<k>.clp" (10).
extern std::vector<std::unique_ptr<OClipButton>> g_buttonClips;
extern std::vector<std::unique_ptr<OClip>> g_pictureClips;
extern std::vector<std::unique_ptr<OClip>> g_panelClips;
extern bool g_buttonClipsLoaded;
extern bool g_pictureClipsLoaded;

constexpr int kButtonClipCount = 26;
constexpr int kPictureClipCount = 15;
constexpr int kPanelClipCount = 10;

// The template, or null when the set is not loaded.
const OClipButton* ButtonClip(int index);
const OClip* PictureClip(int index);
const OClip* PanelClip(int index);

// A set loads once; an archive that is missing or unreadable shows "Error:
// file <path> not found!" and ends the process with kReinstallExitCode.
void LoadButtonClips();
void LoadPictureClips();
void LoadPanelClips();
// Unloading a set that is not loaded does nothing.
void UnloadButtonClips();
void UnloadPictureClips();
void UnloadPanelClips();

// The shared sprite sets' place in the screen set: made just before the
// main window loads them (pictures, buttons, panels), it unloads them in the
// reverse order when it goes, whichever of them were loaded by then.
class LoadedSpriteSets {
public:
    LoadedSpriteSets() = default;
    ~LoadedSpriteSets();
    LoadedSpriteSets(const LoadedSpriteSets&) = delete;
    LoadedSpriteSets& operator=(const LoadedSpriteSets&) = delete;
};
