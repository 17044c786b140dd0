// Must not compile inside the DSP library: it sees no GUI module.
#include <juce_gui_basics/juce_gui_basics.h>
