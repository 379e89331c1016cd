#pragma once

class OEngine;

// Centres the screen over the play area, the band of the game screen left of
// its side panel: x = 60 + (585 − width) / 2, y = (600 − height) / 2, each
// half truncated toward zero.
void PlaceOverPlayArea(OEngine& screen);

// Each places its dialog over the play area and shows it modally over the
// current screen of g_screenHolder; a dialog slot that is still null (a
// dialog not built yet) makes the call do nothing.
void ShowGameOverWnd();
void ShowManualWnd();
void ShowClearTop10Wnd();
void ShowTop10Wnd();
void ShowExitWnd();
void ShowOptionsWnd();
void ShowRestartWnd();
