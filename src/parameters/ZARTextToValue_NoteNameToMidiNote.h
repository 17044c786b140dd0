#pragma once

#include "parameters/ZARTextToValueBase.h"

// MIDI note numbers shown as note names, C3 = 60.
class ZARTextToValue_NoteNameToMidiNote : public ZARTextToValueBase
{
public:
    using ZARTextToValueBase::ZARTextToValueBase;

    juce::String operator() (float value, bool withUnit) const;
    float operator() (const juce::String& text) const;
};
