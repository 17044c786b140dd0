#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

// One way of presenting a parameter's value: range, default and the text converters.
struct ZARParameterMapping
{
    juce::String typeName;
    juce::NormalisableRange<double> range { 0.0, 1.0 };
    double defaultValue = 0.0;
    std::function<juce::String (double value, bool withUnit)> valueToText;
    std::function<double (const juce::String& text)> textToValue;
};
