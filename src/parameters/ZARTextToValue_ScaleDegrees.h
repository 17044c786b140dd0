#pragma once

#include "parameters/ZARTextToValueBase.h"

// Steps of a seven-step scale shown as intervals ("+3rd", "-Oct"); typed interval numbers count from 1.
class ZARTextToValue_ScaleDegrees : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
