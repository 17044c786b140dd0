#include "support/XWindowManagerAtoms.h"
#include "support/ZARGlobalSettingsRestorer.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

// The test thread is the message thread, as a host's main thread is for a plug-in. Every test run gets
// its own data folder, so no test touches the real home folder.
int main (int argc, char** argv)
{
    // CTest runs test processes side by side: the process id keeps their folders apart.
    const auto dataHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("veloxen-tests-" + juce::String (getpid()) + "-", "", false);
    dataHome.createDirectory();
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    unsetenv ("VELOXEN_API_BASE_URL");
    unsetenv ("VELOXEN_API_STAGING_BASE_URL");

    XWindowManagerAtoms::create();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append (new ZARGlobalSettingsRestorer());
        result = RUN_ALL_TESTS();
    }
    XWindowManagerAtoms::release();
    dataHome.deleteRecursively();
    return result;
}
