#pragma once

#include <string>

// Where the game's own files are and the keys they are enciphered with. The
// defaults are those of the shipped data set, relative to the current
// folder; whoever starts the game (the program's entry, a test) may change
// them before the game screen is built.
struct GameFiles {
    std::string configFile = "lumavale.cfg";
    // Passed with its length; the cipher uses the first 8 characters.
    std::string configKey = "Pux840Dov";
    std::string playerDataFile = "lumavale.dat";
    // Passed with length 8.
    std::string playerDataKey = "90817263";
    // The help document: rich-text markup enciphered under eight letters.
    std::string helpFile = "help.dat";
    std::string helpKey = "BKorvTul";
};

extern GameFiles g_gameFiles;
