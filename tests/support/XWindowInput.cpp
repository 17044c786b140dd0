/*
 * Opens its own X connection for each call, walks the server's window tree, and either sends mouse
 * events to a window found there or tests whether a named one is viewable. A click goes to the
 * host window's first child as a press and then a release, while the name search recurses down
 * from the root window. Without a display both calls return false.
 */
#include "support/XWindowInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace
{
// Returns 0 both when the query fails and when the parent has no children. Xlib allocates the
// child list, so it is freed once the first entry is copied out.
Window firstChildOf (Display* display, Window parent)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return 0;
    const auto found = count > 0 ? children[0] : 0;
    if (children != nullptr)
        XFree (children);
    return found;
}

bool sendButton (Display* display, Window window, int type, int x, int y)
{
    XEvent event {};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow (display);
    event.xbutton.subwindow = 0;
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.x_root = x;
    event.xbutton.y_root = y;
    event.xbutton.button = Button1;
    // An X event's state describes the buttons just before it, so button 1 counts as held for the
    // release but not for the press.
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    const auto mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    return XSendEvent (display, window, True, mask, &event) != 0;
}

bool anyShowingNamed (Display* display, Window window, const char* name)
{
    // The framework names its windows in UTF-8, which XFetchName does not return.
    XTextProperty property {};
    if (XGetWMName (display, window, &property) != 0 && property.value != nullptr)
    {
        // Comparing lengths first rejects a longer title that merely starts with the name, and
        // keeps memcmp within both strings.
        const auto matches = property.nitems == std::strlen (name) && std::memcmp (property.value, name, property.nitems) == 0;
        XFree (property.value);
        XWindowAttributes attributes {};
        // A matching window that is not viewable does not end the search: its children and
        // siblings are still tried.
        if (matches && XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable)
            return true;
    }

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return false;
    auto found = false;
    for (unsigned int i = 0; i < count && ! found; ++i)
        found = anyShowingNamed (display, children[i], name);
    if (children != nullptr)
        XFree (children);
    return found;
}
} // namespace

bool XWindowInput::clickInEmbeddedWindow (unsigned long hostWindow, int x, int y)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    const auto window = firstChildOf (display, (Window) hostWindow);
    // The && chain sends the release only after a press went out.
    const auto sent = window != 0 && sendButton (display, window, ButtonPress, x, y) && sendButton (display, window, ButtonRelease, x, y);
    XSync (display, False);
    XCloseDisplay (display);
    return sent;
}

bool XWindowInput::isWindowShowing (const char* name)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    const auto found = anyShowingNamed (display, DefaultRootWindow (display), name);
    XSync (display, False);
    XCloseDisplay (display);
    return found;
}
