#pragma once

#include "framework/image/Rect.h"

#include <cstdint>

class OBitmap;

namespace platform {
struct Event;
}

// The application's one window: creates it, runs the frame loop, turns the
// platform's events into calls of the virtual handlers below, presents
// finished back buffers, and offers the small window services the screens use.
//
// Handlers get Windows virtual-key numbers, KeyModifiers bits (Shift 1, Ctrl 2,
// Alt 4, held when the event is handled), characters as signed cp1252 bytes
// (codes above 127 arrive negative) and mouse positions in client pixels.
//
// The loop: events are handled first; only when none is pending, and at least
// the frame period has passed since the last tick, OnTick gets the true
// elapsed time, which exceeds the period when events or a long tick held the
// loop up. Between ticks the loop sleeps until an event comes or the next
// tick is due.
class OWindow {
public:
    // showCommand values for Create.
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMinimized = 2;

    OWindow();
    virtual ~OWindow();
    OWindow(const OWindow&) = delete;
    OWindow& operator=(const OWindow&) = delete;

    // The end of Create; false makes Create fail (after OnDestroy).
    virtual bool OnCreate();
    // After the loop ends, or when OnCreate fails.
    virtual void OnDestroy();
    // Close or Alt+F4 while closeConfirmed is false. The default confirms
    // and closes.
    virtual void OnCloseRequest();
    // The window gained or lost the focus.
    virtual void OnActivate();
    virtual void OnTick(int elapsedMs);
    // The window's contents must be drawn again.
    virtual void OnPaint();
    virtual void OnMouseMove(int x, int y);
    virtual void OnLButtonDown(int x, int y);
    virtual void OnRButtonDown(int x, int y);
    virtual void OnLButtonUp(int x, int y);
    virtual void OnRButtonUp(int x, int y);
    // The second left press of a double click: within DoubleClickMs of the
    // first and within kDoubleClickDistance pixels of it on both axes. It does
    // not also arrive as a press.
    virtual void OnLButtonDblClk(int x, int y);
    // Also Alt pressed on its own (vk 18).
    virtual void OnKeyDown(int vk, int modifiers);
    // Also Alt released (vk 18).
    virtual void OnKeyUp(int vk, int modifiers);
    virtual void OnChar(int ch, int modifiers);
    virtual void OnSize();
    virtual void RestoreOrMinimize(bool restore);

    // Registers the class, creates the window (not shown) and calls OnCreate.
    // A width or height of 0 gives a default size. Failures show "Can't
    // register window class" or "Can't create window" (caption "Error").
    bool Create(const char* title, const char* className, int width, int height, int showCommand);
    void ShowAndUpdate();
    // The frame loop; returns the quit code (0 once the window was closed).
    int Run();
    // At least 1.
    void SetFramePeriod(int ms);
    int GetFramePeriod() const;
    // Moves and sizes the window and shows it once ShowAndUpdate has shown
    // it (before that it stays hidden); a width or height of 0 keeps the
    // stored one. Ignored in full screen.
    void SetPosition(int x, int y, int width, int height);
    // Closes the window at once when closeConfirmed is set, else asks
    // OnCloseRequest.
    void Close();
    // The pointer in client pixels.
    void GetCursorPos(int* x, int* y);
    void GetScreenSize(int* width, int* height);
    int GetModifiers();
    // Whether this window is the one the user works in (the desktop's
    // foreground window).
    bool IsForeground();
    // Whether the left mouse button is held now, wherever the pointer is (a
    // release outside the window never reaches the handlers).
    bool IsLeftButtonDown();
    // Copies at most max characters of the clipboard's OEM text and a NUL
    // into dst, which holds max + 1 bytes; an empty text when the clipboard
    // holds none.
    void GetClipboardText(char* dst, int max);
    // Presents a rectangle of the image (the whole image when source is
    // null) with its top-left at (x + left, y + top) of the client area; the
    // size is |right − left| × |bottom − top| from (left, top).
    void BlitBitmap(const OBitmap* image, int x, int y, const Rect* source);

    // Full screen shows the window's 800 × 600 frame scaled to the whole
    // display. True when on; a refused switch leaves the window windowed at
    // its stored rectangle, and the next call tries afresh.
    bool EnterFullScreen();
    // Back to the window at its stored rectangle; always true.
    bool LeaveFullScreen();

    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    char title[1024] = {};
    int backgroundColor = 0xFFFFFF;
    bool noCaption = false;
    bool noResizeFrame = false;
    int framePeriod = 100;
    bool closeConfirmed = false;
    int showCommand = kShowNormal;
    std::uint32_t lastTick = 0;
    bool fullScreen = false;
    // Set by activation; the next resize to a non-empty client area puts
    // the window back to its stored rectangle (after a minimise).
    bool activated = false;

    static constexpr std::uint32_t DoubleClickMs = 500;
    static constexpr int kDoubleClickDistance = 2;

private:
    void Dispatch(const platform::Event& event);
    void DispatchButton(const platform::Event& event);
    void DispatchKey(const platform::Event& event);
    void DispatchSize(const platform::Event& event);
    bool IsDoubleClick(const platform::Event& event);
    // The window goes away and the loop ends with code 0.
    void Destroy();

    bool created_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
    bool pressTracked_ = false;
    std::uint32_t pressTime_ = 0;
    int pressX_ = 0;
    int pressY_ = 0;
};
