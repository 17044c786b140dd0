#pragma once

#include "parameters/ZARTextToValueBase.h"

// Position within the range shown as 0..100 %, whatever the range.
class ZARTextToValue_PercentScaled : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
