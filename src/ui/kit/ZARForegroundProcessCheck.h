#pragma once

#include <memory>

// Whether the window in front belongs to this process. On Linux the framework's own test follows only
// its own keyboard focus, which an editor embedded in a host window may never get; this asks the
// window manager instead: the root window's _NET_ACTIVE_WINDOW and that window's _NET_WM_PID. No
// active window (no window manager, nothing focused) counts as in front. Holds its own connection to
// the display, opened at the first question. Message thread only.
class ZARForegroundProcessCheck
{
public:
    ZARForegroundProcessCheck();
    ~ZARForegroundProcessCheck();

    bool isForegroundProcess();

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
