#pragma once

#include "core/ZARGlobalInfo.h"
#include "support/ZARStubProcessor.h"

// Services for kit tests: the real machine-wide settings behind a service locator with nothing else.
class KitTestServices : public ZARStubProcessor
{
public:
    KitTestServices() { globalInfo = &settings; }

    // 0, 1, 2 = 15, 30, 60 frames per second.
    void setFrameRateIndex (int index) { settings.setProperty ("FRAME_RATE_INDEX", index); }

    ZARGlobalInfo settings { this };
};

// A clock the test moves by hand.
struct ManualClock
{
    double nowMs = 1000.0;
};
