/*
 * Defines the shared pair of screen pointers, both starting out null.
 */
#include "framework/screen/ScreenHolder.h"

ScreenHolder g_screenHolder;
