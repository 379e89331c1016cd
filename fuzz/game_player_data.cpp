// The player-data file as the game screen loads it at start-up: the options
// with their ranges, the high-score table and the saved game together, read
// by a real game screen (BattleField) on the headless platform, which plays
// the restored game for a while and writes the file back as shutdown does.
// Whatever the game writes must read back as it was meant: the next start
// never sets it aside and finds the same options and scores. The input is the
// file's deciphered text; the cipher and its CRC have a target of their own
// (store_encrypted_file).

#include "../tests/boards/BoardHarness.h"
#include "boards/CGenericGrid.h"
#include "game/BattleField.h"
#include "game/BoardFactory.h"
#include "game/GameFiles.h"
#include "game/GameGlobals.h"
#include "platform/Random.h"
#include "platform/headless/HeadlessPlatform.h"
#include "store/EncryptedTextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int kTicks = 200;
constexpr int kFramePeriod = 30;

// A folder of the fuzzer's own holding a small level configuration of every
// kind and difficulty and the player-data file; the piece pictures are
// missing, which the game allows. It goes when the fuzzer ends.
void MakeGameFolder() {
    namespace fs = std::filesystem;
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    static std::string folder = (base / "lumavale-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        std::abort();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    g_gameFiles.configFile = folder + "/lumavale.cfg";
    g_gameFiles.playerDataFile = folder + "/lumavale.dat";

    OConfig config;
    for (int kind = 0; kind < kBoardKindCount; ++kind) {
        LevelParams params = boards_test::SquareParams();
        if (kind == BoardKind::HoneyComb || kind == BoardKind::HoneyCombEx)
            params.gridHeight = 46;
        for (int difficulty = 0; difficulty < kDifficultyCount; ++difficulty)
            boards_test::WriteParams(config, LevelPrefix(kind, difficulty), params);
    }
    if (!SaveEncryptedFile(g_gameFiles.configFile.c_str(), config.SaveToText(),
                           g_gameFiles.configKey.c_str(),
                           static_cast<int>(g_gameFiles.configKey.size())))
        std::abort();
}

void ResetGame() {
    g_newGameNeeded = false;
    g_musicEnabled = true;
    g_optionsLoadFailed = false;
    platform::srand(1);
}

// What a start reads from the file and writes back unchanged.
struct Options {
    bool autosave, sound, pausedOption, windowMode;
    int level, gameKind, gameSpeed, score;
    std::string playerName, scores;
    std::array<int, 9> skins;

    explicit Options(BattleField& game)
        : autosave(game.autosave), sound(game.sound), pausedOption(game.pausedOption),
          windowMode(game.windowMode), level(game.level), gameKind(game.gameKind),
          gameSpeed(game.gameSpeed), score(game.score), playerName(game.playerName),
          skins(game.skins) {
        game.scores.SaveToText(scores);
    }

    auto Fields() const {
        return std::tie(autosave, sound, pausedOption, windowMode, level, gameKind, gameSpeed,
                        score, playerName, scores, skins);
    }
    bool operator==(const Options& other) const { return Fields() == other.Fields(); }
};

// Lets the restored board play its own moves, as the boards' tests do.
void Play(BattleField& game) {
    for (int tick = 0; tick < kTicks && game.board && !game.board->IsFinished(); ++tick) {
        game.OEngine::Tick(kFramePeriod);
        game.board->Tick(kFramePeriod);
        CGenericGrid& board = *game.board;
        if (board.state == BoardState::Idle && board.FindMove())
            board.TryMove(board.hintCell, board.hintNeighbour);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::HeadlessPlatform::install();
    MakeGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string& file = g_gameFiles.playerDataFile;
    std::remove((file + ".bad").c_str());
    if (!SaveEncryptedFile(file.c_str(), text, g_gameFiles.playerDataKey.c_str(), 8))
        return 0;

    ResetGame();
    OWindow window;
    std::optional<Options> written;
    {
        // The start reads the file in the constructor and again once the
        // screen is built, when the saved game comes back.
        BattleField game(&window, 0, 0, 800, 600);
        game.LoadOptions(false);
        Play(game);
        game.SaveOptions();
        written.emplace(game);
    }

    ResetGame();
    std::string reread;
    if (!LoadEncryptedFile(file.c_str(), reread, g_gameFiles.playerDataKey.c_str(), 8))
        __builtin_trap();
    BattleField next(&window, 0, 0, 800, 600);
    next.LoadOptions(false);
    if (g_optionsLoadFailed || !(Options(next) == *written))
        __builtin_trap();
    return 0;
}
