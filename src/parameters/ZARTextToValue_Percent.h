#pragma once

#include "parameters/ZARTextToValueBase.h"

// A 0..1 (or -1..1) amount shown as a whole percentage.
class ZARTextToValue_Percent : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
