#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

// One selectable way of presenting a parameter's value: its unit type, range, default and text converters.
// The float fields record the row's numbers; the parameter logic works with range, defaultValue and the converters.
struct ZARParameterMapping
{
    juce::Identifier typeName;
    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    float rangeInterval = 0.0f;
    float rangeShape = 1.0f;
    float defaultValue = 0.0f;
    juce::NormalisableRange<double> range { 0.0, 1.0 };
    std::function<juce::String (float value, bool withUnit)> valueToText;
    std::function<float (const juce::String& text)> textToValue;
};
