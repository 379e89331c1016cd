/*
 * Forwards the demo's move to PlayFoundTurn instead of swapping a pair.
 */
#include "boards/CHoneyCombExDemo.h"

void CHoneyCombExDemo::PlayFoundMove() {
    PlayFoundTurn();
}
