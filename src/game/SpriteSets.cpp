/*
 * Loads three numbered sets of clip files into global vectors and hands out read-only pointers to
 * their entries. The loaders share one template that appends to a vector, and the lookups share
 * one bounds check. Buttons and pictures carry a loaded flag that guards both loading and
 * unloading, while panels have none. An object of LoadedSpriteSets empties the sets when it is
 * destroyed.
 */
#include "game/SpriteSets.h"

#include "framework/controls/OClipButton.h"
#include "framework/window/ErrorBox.h"
#include "game/ReinstallExit.h"
#include "platform/Shell.h"

#include <string>

std::vector<std::unique_ptr<OClipButton>> g_buttonClips;
std::vector<std::unique_ptr<OClip>> g_pictureClips;
std::vector<std::unique_ptr<OClip>> g_panelClips;
bool g_buttonClipsLoaded = false;
bool g_pictureClipsLoaded = false;

namespace {

// Fills the set from "<stem><k>.clp", k = 0 … count − 1. A set without one of
// its pictures cannot be shown, so a missing archive ends the game.
template <class Clip>
void LoadSet(std::vector<std::unique_ptr<Clip>>& set, const char* stem, int count) {
    for (int k = 0; k < count; ++k) {
        const std::string path = stem + std::to_string(k) + ".clp";
        // Entries are appended in file order, so file k ends up at index k only if the set was
        // empty at the start.
        set.push_back(std::make_unique<Clip>());
        if (!set.back()->Load(path.c_str())) {
            ErrorBox("Error: file %s not found!", path.c_str());
            platform::shell().exit(kReinstallExitCode);
        }
    }
}

// Returns a pointer the set still owns. The negative test must come before the cast, which would
// turn -1 into a huge unsigned value. With 26 entries, 25 is the last valid index and 26 gives
// null.
template <class Clip>
const Clip* Member(const std::vector<std::unique_ptr<Clip>>& set, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= set.size())
        return nullptr;
    return set[static_cast<std::size_t>(index)].get();
}

} // namespace

const OClipButton* ButtonClip(int index) {
    return Member(g_buttonClips, index);
}

const OClip* PictureClip(int index) {
    return Member(g_pictureClips, index);
}

const OClip* PanelClip(int index) {
    return Member(g_panelClips, index);
}

void LoadButtonClips() {
    // A second load would append another 26 entries behind the first.
    if (g_buttonClipsLoaded)
        return;
    LoadSet(g_buttonClips, "clp/but", kButtonClipCount);
    g_buttonClipsLoaded = true;
}

void LoadPictureClips() {
    if (g_pictureClipsLoaded)
        return;
    LoadSet(g_pictureClips, "clp/bg", kPictureClipCount);
    g_pictureClipsLoaded = true;
}

// Called once per start-up, so it keeps no flag of its own.
void LoadPanelClips() {
    LoadSet(g_panelClips, "clp/jp", kPanelClipCount);
}

void UnloadButtonClips() {
    if (!g_buttonClipsLoaded)
        return;
    // Clearing destroys the templates, so pointers obtained from ButtonClip must not be used
    // afterwards.
    g_buttonClips.clear();
    g_buttonClipsLoaded = false;
}

void UnloadPictureClips() {
    if (!g_pictureClipsLoaded)
        return;
    g_pictureClips.clear();
    g_pictureClipsLoaded = false;
}

void UnloadPanelClips() {
    // Clearing an empty vector does nothing, so no flag is needed here.
    g_panelClips.clear();
}

LoadedSpriteSets::~LoadedSpriteSets() {
    UnloadPanelClips();
    UnloadButtonClips();
    UnloadPictureClips();
}
