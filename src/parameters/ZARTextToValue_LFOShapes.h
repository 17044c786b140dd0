#pragma once

#include "parameters/ZARTextToValueBase.h"

// LFO shape index 0..3 shown by name.
class ZARTextToValue_LFOShapes : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
