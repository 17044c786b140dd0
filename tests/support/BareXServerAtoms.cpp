/*
 * Creates a fixed list of atoms over its own X connection and holds that connection open until
 * destruction. Where no display opens, construction and destruction both do nothing.
 */
#include "BareXServerAtoms.h"

#include <X11/Xlib.h>

BareXServerAtoms::BareXServerAtoms()
{
    auto* connection = XOpenDisplay (nullptr);
    if (connection == nullptr)
        return;

    static const char* const names[] = {
        "WM_PROTOCOLS",
        "WM_TAKE_FOCUS",
        "WM_DELETE_WINDOW",
        "WM_CHANGE_STATE",
        "WM_STATE",
        "_NET_WM_PING",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_WINDOW_TYPE_COMBO",
        "_NET_WM_WINDOW_TYPE_TOOLTIP",
        "_NET_WM_STATE",
        "_NET_WM_STATE_HIDDEN",
        "_NET_WM_STATE_FULLSCREEN",
        "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_ABOVE",
        "_NET_FRAME_EXTENTS",
        "_NET_WORKAREA",
        "_MOTIF_WM_HINTS",
    };

    // False for only_if_exists makes the server create a name it lacks; with True it would return
    // None and create nothing.
    for (auto* name : names)
        XInternAtom (connection, name, False);

    XSync (connection, False);
    display = connection;
}

BareXServerAtoms::~BareXServerAtoms()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}
