#pragma once

// Where the parts of the game screen stand, in screen pixels: the side panel's
// buttons, the game-kind selector and its hot zones, the score display, the
// difficulty indicator, the pause pictures and the play area that dialogs are
// centred on. The game builds its screen from these tables, and the data-set
// builder and its test check the shipped pictures against them, so a position
// stands in one place only.

namespace layout {

// The action a side-panel button starts when it is clicked.
enum class PanelAction {
    BottomLink,
    Start,
    Options,
    Top10,
    PanelLink,
    Pause,
    TopLink,
    Quit,
    Minimise,
    Help,
    FullScreen,
};

struct PanelButton {
    PanelAction action;
    int buttonClip; // index into the shared button templates
    int x, y;       // top-left corner
    double depth;
    bool pixelHit; // hit-tested against the picture's colour key
};

// In the order the screen builds them.
constexpr PanelButton kPanelButtons[] = {
    {PanelAction::BottomLink, 20, 660, 554, -1, true},
    {PanelAction::Start, 0, 693, 85, -15, true},
    {PanelAction::Options, 21, 684, 157, -15, true},
    {PanelAction::Top10, 1, 680, 195, -15, true},
    {PanelAction::PanelLink, 2, 676, 236, -15, true},
    {PanelAction::Pause, 6, 680, 120, -15, true},
    {PanelAction::TopLink, 16, 655, 16, -10, false},
    {PanelAction::Quit, 4, 769, 16, -10, false},
    {PanelAction::Minimise, 23, 715, 16, -10, false},
    {PanelAction::Help, 3, 690, 16, -10, false},
    {PanelAction::FullScreen, 17, 740, 16, -10, false},
};

constexpr int kPanelButtonCount = sizeof kPanelButtons / sizeof kPanelButtons[0];

// The screen picture behind everything.
constexpr int kBackgroundPanelClip = 9;
constexpr double kBackgroundDepth = 10001;

// The difficulty indicator: its frame number is the difficulty.
constexpr int kIndicatorPictureClip = 4;
constexpr int kIndicatorX = 675;
constexpr int kIndicatorY = 50;
constexpr double kIndicatorDepth = -5;

// The six-digit score display.
constexpr int kScoreDigits = 6;
constexpr int kScoreX = 668;
constexpr int kScoreY = 463;
constexpr int kScoreDigitGap = -3;
constexpr double kScoreDepth = -100;

// The game-kind selector: one box per kind, in kind order.
constexpr int kSelectorButtonClip = 24;
constexpr int kSelectorX = 10;
constexpr int kSelectorY[] = {100, 240, 400, 540};
constexpr double kSelectorDepth = -10;

// Clicks at 5 <= x <= 45 beside the selector choose a kind too (bounds inclusive).
struct HotZone {
    int top, bottom;
};
constexpr int kHotZoneLeft = 5;
constexpr int kHotZoneRight = 45;
constexpr HotZone kHotZones[] = {{20, 90}, {150, 230}, {295, 390}, {455, 525}};

// The two blinking pause pictures at the bottom of the play area.
struct PausePicture {
    int pictureClip;
    int x, y;
};
constexpr PausePicture kPauseLeft = {3, 65, 550};
constexpr PausePicture kPauseRight = {2, 465, 550};
constexpr double kPauseDepth = -1000;

// The band left of the side panel that dialogs are centred on.
constexpr int kPlayAreaX = 60;
constexpr int kPlayAreaWidth = 585;
constexpr int kPlayAreaHeight = 600;

// A press this close to the top edge drags the window.
constexpr int kDragBandHeight = 10;

} // namespace layout
