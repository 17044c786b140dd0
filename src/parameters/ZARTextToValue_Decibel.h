#pragma once

#include "parameters/ZARTextToValueBase.h"

// Gain in decibels with one decimal; at or below the floor it shows minus infinity.
class ZARTextToValue_Decibel : public ZARTextToValueBase
{
public:
    explicit ZARTextToValue_Decibel (juce::NormalisableRange<double> mappingRange);

    float floorDb = -60.0f;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
