// Loads a set of sprite archives shaped like the game's from disk: 45 piece
// archives of 16 frames of 44x44 (JPEG with masks, one strip each) and 50
// button, panel and background archives up to 800x600. The archives are
// written once by the archive writer into a temporary folder.
#include "framework/screen/OClip.h"
#include "framework/writers/ClipArchiveWriter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Smooth shading with a few hard edges, like the drawn art of the game.
ClipPicture DrawnPicture(int width, int height, int seed, ClipStorage storage, bool mask) {
    // Fills three bytes per pixel, row by row, and one mask byte per pixel only when `mask` is
    // set; otherwise `picture.mask` stays empty. A disc around the centre gives the smooth part,
    // and its rim is a hard edge.
    ClipPicture picture;
    picture.width = width;
    picture.height = height;
    picture.storage = storage;
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const double radius = std::min(width, height) * 0.45;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const double d = std::hypot(column - cx, row - cy);
            const bool inside = d < radius;
            // Inside the disc the shade falls from 255 at the centre to 0 at the rim; outside it
            // grows with the row. In a 44 x 44 picture the bottom row gets 43 * 255 / 44 = 249.
            const int shade =
                inside ? static_cast<int>(255 * (1 - d / radius)) : row * 255 / height;
            picture.pixels.push_back(static_cast<std::uint8_t>(shade));
            // The seed shifts this ramp by 37 a step, so neighbouring frames differ. The wrap at
            // 256 adds a vertical edge: with seed 6 the ramp starts at 222 and drops to 0 at
            // column 34.
            picture.pixels.push_back(static_cast<std::uint8_t>((seed * 37 + column) & 0xFF));
            picture.pixels.push_back(static_cast<std::uint8_t>(inside ? 220 : 40));
            if (mask) {
                // The mask is 0 up to one pixel short of the rim and 255 from the rim outwards,
                // with a ramp between. For a radius of 19.8, a distance of 19.3 gives an edge of
                // 0.5 and a mask byte of 127.
                const double edge = std::clamp(d - radius + 1.0, 0.0, 1.0);
                picture.mask.push_back(static_cast<std::uint8_t>(255 * edge));
            }
        }
    }
    return picture;
}

ClipArchiveContents PieceArchive(int seed) {
    ClipArchiveContents contents;
    contents.strip = true;
    std::vector<ClipFrame> block;
    for (int i = 0; i < 16; ++i) {
        contents.pictures.push_back(DrawnPicture(44, 44, seed + i, ClipStorage::Jpeg, true));
        // Frame `i` refers to picture `i`, so the pictures must be pushed in the same order as the
        // frames.
        block.push_back(ClipFrame{i});
    }
    contents.blocks = {block};
    return contents;
}

ClipArchiveContents ButtonArchive(int seed) {
    ClipArchiveContents contents;
    contents.strip = true;
    for (int state = 0; state < 3; ++state) {
        contents.pictures.push_back(DrawnPicture(120, 40, seed + state, ClipStorage::Raw, true));
        // Unlike a piece, which has all its frames in one block, a button gets a block of a single
        // frame for each of its three states.
        contents.blocks.push_back({ClipFrame{state, 0, 0, 0xFF00FF}});
    }
    return contents;
}

ClipArchiveContents PictureArchive(int width, int height, int seed) {
    ClipArchiveContents contents;
    contents.pictures.push_back(DrawnPicture(width, height, seed, ClipStorage::Jpeg, false));
    contents.blocks = {{ClipFrame{0}}};
    return contents;
}

std::vector<std::string> WriteSet() {
    // The process id keeps two runs at the same time from writing into, or removing, each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("lumavale_archive_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::pair<std::string, ClipArchiveContents>> set;
    for (int i = 0; i < 45; ++i) {
        set.emplace_back("piece" + std::to_string(i), PieceArchive(i));
    }
    for (int i = 0; i < 26; ++i) {
        set.emplace_back("but" + std::to_string(i), ButtonArchive(i));
    }
    for (int i = 0; i < 9; ++i) {
        set.emplace_back("jp" + std::to_string(i), PictureArchive(400, 300, i));
    }
    for (int i = 0; i < 15; ++i) {
        set.emplace_back("bg" + std::to_string(i), PictureArchive(800, 600, i));
    }
    std::vector<std::string> paths;
    // All 95 archives (45 + 26 + 9 + 15) go into this one folder; the clean-up in `ArchiveSet`
    // relies on that.
    for (const auto& [name, contents] : set) {
        const std::string path = (folder / (name + ".clp")).string();
        std::string error;
        if (!SaveClipArchive(contents, path.c_str(), error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            // A shorter set would give a figure that can't be compared with other runs, so a
            // failed write ends the program.
            std::exit(1);
        }
        paths.push_back(path);
    }
    return paths;
}

// The archives on disk for as long as the program runs.
class ArchiveSet {
public:
    ArchiveSet() : paths(WriteSet()) {}
    ~ArchiveSet() {
        // Finds the folder through the first path, so `paths` must not be empty; `WriteSet` either
        // returns the whole set or exits.
        std::filesystem::remove_all(std::filesystem::path(paths.front()).parent_path());
    }
    // A copy would remove the folder in its own destructor while the other object still hands out
    // the paths.
    ArchiveSet(const ArchiveSet&) = delete;
    ArchiveSet& operator=(const ArchiveSet&) = delete;

    const std::vector<std::string> paths;
};

// Written once: the benchmark function runs several times while the library
// settles on an iteration count.
const std::vector<std::string>& GameShapedSet() {
    // Built on the first call and destroyed at normal program exit, so the returned reference
    // stays valid for every benchmark run.
    static const ArchiveSet set;
    return set.paths;
}

void LoadGameShapedSet(benchmark::State& state) {
    // Fetched before the timed loop, which keeps drawing, encoding and writing the archives out of
    // the measurement.
    const std::vector<std::string>& paths = GameShapedSet();
    std::int64_t bytes = 0;
    for (const auto& path : paths) {
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
    }
    for (auto _ : state) {
        for (const auto& path : paths) {
            // A new clip for every archive, so its construction and destruction are part of the
            // measured time.
            OClip clip;
            if (!clip.Load(path.c_str())) {
                state.SkipWithError("an archive failed to load");
                return;
            }
            benchmark::DoNotOptimize(clip.frames.data());
        }
    }
    state.counters["archives"] = static_cast<double>(paths.size());
    // Counts bytes as stored on disk, not decoded pixels; each iteration reads the whole set once.
    state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(LoadGameShapedSet)->Unit(benchmark::kMillisecond);

} // namespace
