#pragma once

namespace XWindowManagerAtoms
{
// Creates, on the X display of $DISPLAY, the atoms a window manager would have created. A bare virtual
// display has no window manager, and the framework only looks these atoms up: it then writes a window
// property named by atom None when it opens a window, which the server refuses with BadAtom and which
// ends the process. Call before the framework opens its display. Does nothing without a display.
void create();

// Closes that connection again, once the framework has closed its own windows (the leak check counts it).
void release();
} // namespace XWindowManagerAtoms
