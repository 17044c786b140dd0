/*
 * Maps a shape index to its name, and typed text to an index by looking for name fragments.
 */
#include "parameters/ZARTextToValue_LFOShapes.h"

#include <utility>

juce::String ZARTextToValue_LFOShapes::operator() (float value, bool) const
{
    static const juce::StringArray shapeNames { "Sine", "Triangle", "Ramp", "Square" };
    const auto index = toInt (roundHalfAway (value));
    // An index outside 0..3 shows the first name.
    return juce::isPositiveAndBelow (index, shapeNames.size()) ? shapeNames[index] : shapeNames[0];
}

float ZARTextToValue_LFOShapes::operator() (const juce::String& text) const
{
    // The first fragment found wins, in this order. "Sawtooth" gives 2, which shows as Ramp.
    static const std::pair<const char*, float> tokens[] {
        { "SIN", 0.0f },
        { "TRI", 1.0f },
        { "RAMP", 2.0f },
        { "SAW", 2.0f },
        { "SQU", 3.0f },
        { "PULSE", 3.0f },
    };

    for (const auto& [token, shape] : tokens)
        if (text.containsIgnoreCase (token))
            return shape;

    // Text without a known fragment, a bare digit included, selects shape 0.
    return 0.0f;
}
