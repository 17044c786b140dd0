#pragma once

// Input to windows that another copy of the framework (a hosted plug-in) owns, and a look at the
// top-level windows it opens: what a user's clicks and eyes reach, which this process's components do
// not. No X headers here: their macros clash with the framework's names.
namespace XWindowInput
{
// Presses and releases the left button at (x, y) of the window a plug-in embedded into `hostWindow` (its
// first child). False when there is no such window or the server refused.
bool clickInEmbeddedWindow (unsigned long hostWindow, int x, int y);

// Whether a window of that name is mapped anywhere on the screen.
bool isWindowShowing (const char* name);
} // namespace XWindowInput
