#pragma once

#include "ui/controls/ZARButton.h"

// The preset bar's gear: a push button whose click the bar handles (it opens the settings menu).
class ZARTopBarSettingsButton : public ZARButton
{
public:
    explicit ZARTopBarSettingsButton (ZARProcessorInterface* processorInterface);
};
