/*
 * Checks how the foreground test and the tooltip window react as the active window changes hands,
 * by writing the X properties a window manager would write. The test opens its own connection to
 * the display and skips when there is none or when a window manager is already running. Inside an
 * inner scope a fake manager changes the active window and its process id step by step; its
 * destructor clears the root again before the connection closes.
 */
#include "ui/kit/ZARForegroundProcessCheck.h"
#include "ui/kit/ZARTooltipWindow.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace
{
class ForegroundTippedComponent : public juce::Component,
                                  public juce::SettableTooltipClient
{
};

// Plays the window manager on a display that has none: sets the root's active window and the
// process id of a window of its own.
class FakeWindowManager
{
public:
    // The members are initialised in the order of their declaration, and creating the window needs
    // display and root first. The window is never mapped; it merely carries a process id.
    explicit FakeWindowManager (Display* d)
        : display (d)
        , root (DefaultRootWindow (d))
        , activeWindowAtom (XInternAtom (d, "_NET_ACTIVE_WINDOW", False))
        , pidAtom (XInternAtom (d, "_NET_WM_PID", False))
        , window (XCreateSimpleWindow (d, root, 0, 0, 10, 10, 0, 0, 0))
    {
    }

    ~FakeWindowManager()
    {
        // Removes the active window before destroying the window it may name; the display must
        // still be open here.
        XDeleteProperty (display, root, activeWindowAtom);
        XDestroyWindow (display, window);
        XSync (display, False);
    }

    void activate (Window w)
    {
        const long value = (long) w; // Xlib takes 32-bit items as longs
        XChangeProperty (display, root, activeWindowAtom, XA_WINDOW, 32, PropModeReplace, (const unsigned char*) &value, 1);
        // Waits until the server has handled the change, so that a reader on another connection
        // sees it.
        XSync (display, False);
    }

    void setWindowPid (long pid)
    {
        XChangeProperty (display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace, (const unsigned char*) &pid, 1);
        XSync (display, False);
    }

    void removeWindowPid()
    {
        XDeleteProperty (display, window, pidAtom);
        XSync (display, False);
    }

    Display* display;
    Window root;
    Atom activeWindowAtom, pidAtom;
    Window window;
};

bool hasWindowManager (Display* display)
{
    // True means look up without creating: None says that no client has interned this atom, so no
    // manager has announced itself.
    const auto check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;

    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for zero items, as the type alone tells whether the property exists; Xlib may still
    // allocate a buffer, which has to be freed.
    XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data != nullptr)
        XFree (data);
    return type != None;
}
} // namespace

// One test, so that nothing else of this suite reads the display while the active window is faked.
TEST (ZARForegroundProcessCheck, FollowsTheProcessOfTheActiveWindow)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    if (hasWindowManager (display))
    {
        // The skip returns from the test, so the connection is closed first.
        XCloseDisplay (display);
        GTEST_SKIP() << "a window manager owns the active window here";
    }

    ZARForegroundProcessCheck check;
    ForegroundTippedComponent tipped;
    tipped.setTooltip ("Depth");
    ZARTooltipWindow window (nullptr, 750); // asks the window system itself
    window.tooltipsEnabled = true;

    {
        FakeWindowManager manager (display);
        XDeleteProperty (display, manager.root, manager.activeWindowAtom);
        XSync (display, False);
        EXPECT_TRUE (check.isForegroundProcess()) << "no active window: nothing is in front of us";
        EXPECT_EQ (window.getTipFor (tipped), "Depth");

        manager.setWindowPid ((long) getppid());
        manager.activate (manager.window);
        EXPECT_FALSE (check.isForegroundProcess()) << "another process's window is active";
        EXPECT_EQ (window.getTipFor (tipped), juce::String());

        manager.setWindowPid ((long) getpid());
        EXPECT_TRUE (check.isForegroundProcess()) << "our window is active";
        EXPECT_EQ (window.getTipFor (tipped), "Depth");

        manager.removeWindowPid();
        EXPECT_FALSE (check.isForegroundProcess()) << "a window that names no process is not known to be ours";

        // The property stays but names window 0, unlike the start, where it was missing
        // altogether.
        manager.activate (None);
        EXPECT_TRUE (check.isForegroundProcess()) << "the active window cleared";

        // A window that no longer exists answers without an error reaching the process.
        const auto gone = XCreateSimpleWindow (display, manager.root, 0, 0, 10, 10, 0, 0, 0);
        manager.activate (gone);
        // Destroyed after being made active, so the root keeps a stale id; Xlib's default error
        // handler would end the process on a BadWindow error.
        XDestroyWindow (display, gone);
        XSync (display, False);
        EXPECT_FALSE (check.isForegroundProcess());
    }

    EXPECT_TRUE (check.isForegroundProcess()) << "back to no active window";
    XCloseDisplay (display);
}
