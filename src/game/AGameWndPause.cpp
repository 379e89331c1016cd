// The pause: the screen's part of the show window the demo board plays in.
#include "framework/screen/OClip.h"
#include "game/AGameWnd.h"
#include "game/GameScreenLayout.h"
#include "game/PiecePictures.h"
#include "game/SpriteSets.h"
#include "platform/Random.h"

#include <numeric>
#include <vector>

namespace {

// The numbers of the ordinary piece pictures in the folder.
std::vector<int> AvailablePictureNumbers() {
    std::vector<int> numbers(static_cast<std::size_t>(PiecePictureFileCount()));
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

// Nine pictures drawn at random without repeating one, as long as the folder
// has enough; with fewer than nine the draw starts over on all of them. With
// none the pictures stay as they are.
std::array<int, 9> RandomSkins(const std::array<int, 9>& current) {
    const std::vector<int> available = AvailablePictureNumbers();
    if (available.empty())
        return current;
    std::array<int, 9> chosen{};
    std::vector<int> left;
    for (int& skin : chosen) {
        if (left.empty())
            left = available;
        const auto k = static_cast<std::size_t>(platform::rand()) % left.size();
        skin = left[k] - 1;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return chosen;
}

} // namespace

void AGameWnd::Pause(bool takeSnapshot) {
    if (paused)
        return;
    pauseOverlayLeft = AddPausePicture(layout::kPauseLeft);
    pauseOverlayRight = AddPausePicture(layout::kPauseRight);
    if (takeSnapshot)
        SaveSnapshot();
    paused = true;
    demoSkins = RandomSkins(skins);
    ApplySkins();
}

std::unique_ptr<OClip> AGameWnd::AddPausePicture(const layout::PausePicture& place) {
    auto picture = std::make_unique<OClip>();
    picture->CopyFrom(PictureClip(place.pictureClip), 0);
    // The screen never lists an empty picture.
    if (picture->IsEmpty())
        return nullptr;
    picture->x = place.x;
    picture->y = place.y;
    picture->depth = layout::kPauseDepth;
    AddClip(picture.get());
    return picture;
}

void AGameWnd::Resume(bool restoreSnapshot) {
    paused = false;
    if (restoreSnapshot) {
        RestoreSnapshot();
        // The display already shows the game's score; the tick must not roll
        // towards it from the demo's.
        g_lastShownScore = score;
    }
    RemovePausePictures();
    DrawAll();
    ApplySkins();
}

void AGameWnd::RemovePausePictures() {
    RemoveClip(pauseOverlayLeft.get(), false);
    RemoveClip(pauseOverlayRight.get(), false);
    pauseOverlayLeft.reset();
    pauseOverlayRight.reset();
}

const std::array<int, 9>& AGameWnd::ShownSkins() const {
    return paused ? demoSkins : skins;
}

void AGameWnd::ResumeBeforeOptions() {
    if (paused)
        Resume(true);
}
