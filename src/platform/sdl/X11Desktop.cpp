// The X11 details the SDL backend needs and SDL does not offer: the window's
// connection, naming the window's class, finding out whether a window manager
// is running, and asking the server where the pointer is.

#include "platform/sdl/X11Desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <vector>

namespace platform {

namespace {

bool x11Of(SDL_Window* window, Display*& display, Window& id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    id = info.info.x11.window;
    return true;
}

} // namespace

_XDisplay* x11Display(SDL_Window* window) {
    Display* display = nullptr;
    Window id = 0;
    return x11Of(window, display, id) ? display : nullptr;
}

void setX11WindowClass(SDL_Window* window, const std::string& className) {
    Display* display = nullptr;
    Window id = 0;
    if (!x11Of(window, display, id)) {
        return;
    }
    std::vector<char> name(className.begin(), className.end());
    name.push_back('\0');
    XClassHint hint{};
    hint.res_name = name.data();
    hint.res_class = name.data();
    XSetClassHint(display, id, &hint);
    XFlush(display);
}

bool hasWindowManager(SDL_Window* window) {
    Display* display = nullptr;
    Window id = 0;
    if (!x11Of(window, display, id)) {
        return true;
    }
    // A compliant window manager names its check window on the root.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

std::optional<PointerState> x11Pointer(SDL_Window* window) {
    Display* display = nullptr;
    Window id = 0;
    if (!x11Of(window, display, id)) {
        return std::nullopt;
    }
    Window root = 0;
    Window child = 0;
    PointerState pointer;
    int windowX = 0;
    int windowY = 0;
    unsigned int mask = 0;
    // False only says the pointer is on another screen; the root
    // coordinates are still where it is.
    XQueryPointer(display, id, &root, &child, &pointer.x, &pointer.y, &windowX, &windowY, &mask);
    if (root == 0) {
        return std::nullopt;
    }
    pointer.leftDown = (mask & Button1Mask) != 0;
    return pointer;
}

} // namespace platform
