#pragma once

#include "parameters/ZARTextToValueBase.h"

// A phase in turns (-0.5..0.5) shown in degrees.
class ZARTextToValue_Degrees : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
