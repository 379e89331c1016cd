/*
 * Plays the demo's move by trying the swap that the last successful search stored.
 */
#include "boards/CGenericGridDemo.h"

void CGenericGridDemo::PlayFoundMove() {
    TryMove(hintCell, hintNeighbour);
}
