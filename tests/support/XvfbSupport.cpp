/*
 * Lets a test drive and inspect windows on a private X server. useFixtureDisplay has to succeed
 * first: it sets DISPLAY in the environment, which the other helpers' own short-lived connections
 * and the spawned xdotool then pick up. Window searches walk the window tree down from the root
 * and ask the server which process is behind each viewable window, so they go through a window
 * manager's frames to the client windows inside. Screenshots read the root window, and input goes
 * through xdotool.
 */
#include "support/XvfbSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace xvfb {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

DisplayHandle openDisplay() {
    return DisplayHandle(XOpenDisplay(nullptr));
}

// The process that started the client which created the window; -1 when
// the server cannot tell.
pid_t ownerOf(Display* display, Window window) {
    // X-Resource accepts any resource ID as a way to name the client that owns it, so the window's
    // own ID serves as the query.
    XResClientIdSpec query{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    if (XResQueryClientIds(display, 1, &query, &count, &values) != Success) {
        return -1;
    }
    pid_t owner = -1;
    // Stops at the first value that carries a process ID; XResGetClientPid gives -1 for the
    // others.
    for (long i = 0; i < count && owner < 0; ++i) {
        owner = XResGetClientPid(&values[i]);
    }
    XResClientIdsDestroy(count, values);
    return owner;
}

bool undecorated(Display* display, Window window) {
    // True means look up only: if no client has ever named this atom, no window can carry the
    // property, and the answer is no.
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", True);
    if (hints == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The property is read as at most five 32-bit items, but Xlib hands such items back as an
    // array of longs, whatever the size of a long, hence the cast below.
    if (XGetWindowProperty(display, window, hints, 0, 5, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr) {
        return false;
    }
    // flags, functions, decorations, input mode, status: decorations are
    // asked for (flag 2) and none are wanted.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    const bool none = count >= 3 && (values[0] & 2) != 0 && values[2] == 0;
    XFree(data);
    return none;
}

// Puts the symbols on a key of their own, unless one has them already, so
// that xdotool types them with that key instead of remapping one for a
// moment (the window may read such a key after the mapping is gone).
void giveKeyTo(Display* display, KeySym lower, KeySym upper) {
    if (XKeysymToKeycode(display, lower) != 0) {
        return;
    }
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    // The mapping is one flat table with perCode symbols for each key code, beginning at the code
    // first.
    int perCode = 0;
    KeySym* map =
        XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (map == nullptr) {
        return;
    }
    for (int code = last; code >= first; --code) {
        // With first 8 and perCode 7, code 255 has its symbols at index (255 - 8) * 7 = 1729.
        const KeySym* symbols = map + static_cast<std::ptrdiff_t>(code - first) * perCode;
        bool unused = true;
        for (int i = 0; i < perCode; ++i) {
            // A key counts as unused only when every one of its symbols is empty; one used just
            // with a modifier is left alone.
            unused = unused && symbols[i] == NoSymbol;
        }
        if (unused) {
            // The first symbol is typed by the bare key, the second with Shift.
            KeySym both[2] = {lower, upper};
            XChangeKeyboardMapping(display, code, 2, both, 1);
            break;
        }
    }
    XFree(map);
}

WindowInfo infoOf(Display* display, Window window, const XWindowAttributes& attributes) {
    WindowInfo info;
    info.id = window;
    Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame, so the window's own corner is translated to root coordinates.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &info.x, &info.y,
                          &child);
    info.width = attributes.width;
    info.height = attributes.height;
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) != 0) {
        info.wmClass = hint.res_class != nullptr ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    info.undecorated = undecorated(display, window);
    return info;
}

// The process and every process below it.
std::set<pid_t> processTree(pid_t top) {
    std::set<pid_t> tree{top};
    // /proc may list a child before its parent, so passes repeat until one adds nothing. With 10
    // on top, 20 below it and 30 below 20, listed as 30, 20, the first pass adds 20, the second
    // 30, and the third ends the loop.
    bool grew = true;
    while (grew) {
        grew = false;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::ifstream stat(entry.path() / "stat");
            std::string text((std::istreambuf_iterator<char>(stat)),
                             std::istreambuf_iterator<char>());
            // pid (name) state ppid ...: the name may hold blanks and parentheses.
            const std::size_t close = text.rfind(')');
            // A process that ended after the folder was listed leaves the text empty and is
            // skipped here.
            if (close == std::string::npos)
                continue;
            char state = 0;
            long parent = 0;
            // From "42 (a) b) S 10" this reads the state S and the parent 10, since parsing starts
            // after the last parenthesis.
            if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent) != 2)
                continue;
            const pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
            // insert reports false for a process already in the tree, so known ones do not keep
            // the loop going.
            if (tree.count(static_cast<pid_t>(parent)) != 0 && tree.insert(pid).second)
                grew = true;
        }
    }
    return tree;
}

// The viewable windows below the parent made by one of the processes; a
// window's own children are its own business and are not listed.
void collectWindows(Display* display, Window parent, const std::set<pid_t>& processes,
                    std::vector<WindowInfo>& found) {
    Window rootReturn = 0;
    Window parentReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        if (processes.count(ownerOf(display, children[i])) != 0)
            found.push_back(infoOf(display, children[i], attributes));
        else
            collectWindows(display, children[i], processes, found);
    }
    if (children != nullptr)
        XFree(children);
}

} // namespace

bool useFixtureDisplay(std::string& error) {
    std::ifstream file(std::string(LUMAVALE_XVFB_STATE) + "/display");
    std::string number;
    if (!(file >> number)) {
        error = "the Xvfb fixture has not started (no " LUMAVALE_XVFB_STATE "/display)";
        return false;
    }
    // This must come before openDisplay, which passes no name and so makes Xlib read DISPLAY.
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    DisplayHandle display = openDisplay();
    if (!display) {
        error = "cannot open display :" + number;
        return false;
    }
    // SDL asks for no decorations only when the server knows the atom of
    // that request, which a bare server learns from its first window manager.
    XInternAtom(display.get(), "_MOTIF_WM_HINTS", False);
    giveKeyTo(display.get(), XK_eacute, XK_Eacute);
    // Waits until the server has handled the new key mapping, so it is in force before the caller
    // starts a window or types.
    XSync(display.get(), False);
    return true;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    // The steady clock keeps the deadline right when the system time is changed. The condition is
    // tested before the clock, so it runs at least once even with a deadline of zero.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"xdotool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings in words, which therefore must stay unchanged and alive
    // until the spawn call is done.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    // Blocks until xdotool ends, so its exit status is known on return; death by a signal counts
    // as failure.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<WindowInfo> findWindow(pid_t owner) {
    std::vector<WindowInfo> found;
    DisplayHandle display = openDisplay();
    if (display)
        collectWindows(display.get(), DefaultRootWindow(display.get()), {owner}, found);
    if (found.empty())
        return std::nullopt;
    // XQueryTree lists siblings from the bottom of the stack to the top, so of several windows the
    // lowest one is taken.
    return found.front();
}

std::vector<WindowInfo> windowsOfProcess(pid_t pid) {
    std::vector<WindowInfo> found;
    DisplayHandle display = openDisplay();
    if (display)
        collectWindows(display.get(), DefaultRootWindow(display.get()), processTree(pid), found);
    return found;
}

std::vector<std::uint32_t> screenshot(int x, int y, int width, int height) {
    DisplayHandle display = openDisplay();
    if (!display) {
        return {};
    }
    // The rectangle must lie wholly on the screen, as X answers one that reaches outside the root
    // window with an error.
    XImage* image =
        XGetImage(display.get(), DefaultRootWindow(display.get()), x, y,
                  static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The mask clears what lies above the 24 colour bits: 0xFF102030 becomes 0x102030. The
            // pixel at column x of row y ends up at index y * width + x.
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace xvfb
