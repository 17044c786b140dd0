#pragma once

#include "ui/kit/ZARLookAndFeel.h"

#include <memory>

// One editor's strong reference to the look-and-feel that every open editor of the process shares. The
// first reference creates it, the last one destroys it; a process-wide weak reference under a spin lock
// lets the next editor find a live one. Message thread only, apart from the holder itself.
class ZARSharedLookAndFeel
{
public:
    ZARSharedLookAndFeel();
    // The last reference first takes the look-and-feel away from the desktop, so nothing still draws
    // with it when it goes.
    ~ZARSharedLookAndFeel();

    ZARLookAndFeel& get() const noexcept { return *lookAndFeel; }
    ZARLookAndFeel* operator->() const noexcept { return lookAndFeel.get(); }

    // How many editors hold it at the moment.
    static long getNumReferences();

private:
    std::shared_ptr<ZARLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (ZARSharedLookAndFeel)
};
