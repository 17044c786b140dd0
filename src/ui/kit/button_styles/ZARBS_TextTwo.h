#pragma once

#include "ui/kit/button_styles/ZARBS_TextOne.h"

// Style id 17: the text style with a quieter palette, grey when off and light when on.
class ZARBS_TextTwo : public ZARBS_TextOne
{
public:
    ZARBS_TextTwo (juce::Button& owner, ZARProcessorInterface* processorInterface);
};
