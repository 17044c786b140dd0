#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// Editor tests open real windows on the test display, which has no window manager.
TEST (DesktopWindow, OpensAndClosesOnTheTestDisplay)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";

    juce::Component window;
    window.setSize (200, 100);
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
    window.setVisible (true);
    MessageLoop::runFor (100);

    ASSERT_NE (window.getPeer(), nullptr);
    EXPECT_TRUE (window.isShowing());

    window.removeFromDesktop();
    EXPECT_EQ (window.getPeer(), nullptr);
}
