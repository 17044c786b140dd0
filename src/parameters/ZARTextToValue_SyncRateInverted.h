#pragma once

#include "parameters/ZARTextToValueBase.h"

// Tempo-division index 0..30 from the longest division to the shortest.
class ZARTextToValue_SyncRateInverted : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
