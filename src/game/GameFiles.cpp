/*
 * Defines the one shared set of file names and keys, holding the defaults.
 */
#include "game/GameFiles.h"

GameFiles g_gameFiles;
