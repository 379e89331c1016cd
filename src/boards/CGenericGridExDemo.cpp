/*
 * Plays the demo's move through PlayFoundTurn, as this board turns blocks.
 */
#include "boards/CGenericGridExDemo.h"

void CGenericGridExDemo::PlayFoundMove() {
    PlayFoundTurn();
}
