/*
 * Defines the single global screen holder, which has static storage duration.
 */
#include "framework/ScreenHolder.h"

ScreenHolder g_screenHolder;
