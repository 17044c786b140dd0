#pragma once

#include "parameters/ZARTextToValueBase.h"

// Bare numbers with an explicit "+" on positive values.
class ZARTextToValue_GenericSigned : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
