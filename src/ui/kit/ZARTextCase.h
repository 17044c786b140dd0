#pragma once

#include <juce_core/juce_core.h>

// Case modes of labels: 0 unchanged, 1 lower, 2 upper, 3 title, 4 title with fixed word forms,
// 5 sentence, 6 sentence with fixed word forms. Any other mode leaves the text unchanged.
juce::String applyTextCase (const juce::String& text, int mode);

// Sentence case: lower case, trimmed, the first ASCII letter upper case; with fixed word forms, whole
// space-separated tokens such as "hz" or "lfo" take their listed spelling.
juce::String convertTextCase (const juce::String& text, bool useFixedWordForms);
