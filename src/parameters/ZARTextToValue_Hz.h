#pragma once

#include "parameters/ZARTextToValueBase.h"

// Frequencies in Hz below 1000 and in kHz above, with precision that follows the magnitude.
class ZARTextToValue_Hz : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
