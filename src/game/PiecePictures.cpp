/*
 * Counts the piece pictures by testing file numbers from 1 upwards: with 001 to 005 and 007
 * present the count is 5.
 */
#include "game/PiecePictures.h"

#include "game/PlayerOptions.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

bool PiecePictureFileExists(int number) {
    char path[32];
    std::snprintf(path, sizeof path, kPiecePicturePath, number);
    // With an error code passed in, a failed lookup counts as a missing file and does not throw.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

int PiecePictureFileCount() {
    int count = 0;
    while (count < kOrdinaryPictureCount && PiecePictureFileExists(count + 1))
        ++count;
    return count;
}
