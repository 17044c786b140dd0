#pragma once

/** Interns the window-manager atoms a desktop always has, on the X server the tests run on, and holds a
    connection open so the server keeps them.

    JUCE 7 looks these atoms up without creating them and then sets window properties with them; on a
    bare Xvfb, where no window manager ever interned them, that is a BadAtom error that ends the process
    the first time a window opens. A no-op without a display. */
class BareXServerAtoms
{
public:
    BareXServerAtoms();
    ~BareXServerAtoms();

    BareXServerAtoms (const BareXServerAtoms&) = delete;
    BareXServerAtoms& operator= (const BareXServerAtoms&) = delete;

private:
    void* display = nullptr;
};
