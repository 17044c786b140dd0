// Must not compile inside the DSP library: it sees no ValueTree module.
#include <juce_data_structures/juce_data_structures.h>
