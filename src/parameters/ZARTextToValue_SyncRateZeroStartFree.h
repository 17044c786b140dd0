#pragma once

#include "parameters/ZARTextToValueBase.h"

// Tempo-division index where 0 means free running and 1.. the divisions from shortest to longest.
class ZARTextToValue_SyncRateZeroStartFree : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
