#include "ui/kit/ZARForegroundProcessCheck.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <optional>
#include <unistd.h>

namespace
{
// The active window can close between two questions; its error must not reach the default handler,
// which ends the process. A failed read already answers "no such property".
int ignoreXError (Display*, XErrorEvent*) { return 0; }

class ScopedXErrorTrap
{
public:
    explicit ScopedXErrorTrap (Display* d)
        : display (d)
        , previous (XSetErrorHandler (ignoreXError))
    {
    }

    ~ScopedXErrorTrap()
    {
        XSync (display, False);
        XSetErrorHandler (previous);
    }

private:
    Display* display;
    XErrorHandler previous;
};

// The first 32-bit item of a window property of the given type, if the window has one.
std::optional<unsigned long> readFirstItem (Display* display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, bytesAfter = 0;
    unsigned char* data = nullptr;

    const auto status = XGetWindowProperty (display, window, property, 0, 1, False, type,
                                            &actualType, &actualFormat, &count, &bytesAfter, &data);

    std::optional<unsigned long> result;
    if (status == Success && actualType == type && actualFormat == 32 && count > 0 && data != nullptr)
        result = *reinterpret_cast<unsigned long*> (data); // Xlib hands 32-bit items over as longs

    if (data != nullptr)
        XFree (data);
    return result;
}
} // namespace

struct ZARForegroundProcessCheck::Connection
{
    Connection()
        : display (XOpenDisplay (nullptr)) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display;
};

ZARForegroundProcessCheck::ZARForegroundProcessCheck() = default;
ZARForegroundProcessCheck::~ZARForegroundProcessCheck() = default;

bool ZARForegroundProcessCheck::isForegroundProcess()
{
    if (connection == nullptr)
        connection = std::make_unique<Connection>();

    auto* display = connection->display;
    if (display == nullptr)
        return true; // no display, so nothing in front of us

    // Looked up, never created: without a window manager the atoms need not exist.
    const auto activeWindowAtom = XInternAtom (display, "_NET_ACTIVE_WINDOW", True);
    if (activeWindowAtom == None)
        return true;

    ScopedXErrorTrap trap (display);

    const auto active = readFirstItem (display, DefaultRootWindow (display), activeWindowAtom, XA_WINDOW);
    if (! active.has_value() || *active == None)
        return true;

    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return false;

    // A window that names no process is not known to be ours.
    const auto pid = readFirstItem (display, (Window) *active, pidAtom, XA_CARDINAL);
    return pid.has_value() && *pid == (unsigned long) getpid();
}

#else

struct ZARForegroundProcessCheck::Connection
{
};

ZARForegroundProcessCheck::ZARForegroundProcessCheck() = default;
ZARForegroundProcessCheck::~ZARForegroundProcessCheck() = default;

bool ZARForegroundProcessCheck::isForegroundProcess() { return juce::Process::isForegroundProcess(); }

#endif
