#pragma once

#include "parameters/ZARTextToValueBase.h"

// Bare numbers; a 0..1 step-1 range reads as an On/Off switch.
class ZARTextToValue_Generic : public ZARTextToValueBase
{
public:
    explicit ZARTextToValue_Generic (juce::NormalisableRange<double> mappingRange);

    bool isOnOff = false;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
