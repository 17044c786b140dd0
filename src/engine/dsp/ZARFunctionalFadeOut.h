#pragma once

#include "engine/dsp/ZARDSPBase.h"

#include <cstdint>

/** The short output fade around state changes. Two flags give four states:

    | silenced | stateChangeActive | state      | gain                                  |
    |----------|-------------------|------------|---------------------------------------|
    | false    | false             | idle       | 1, samples untouched                  |
    | false    | true              | fading out | 1 - position / L                      |
    | true     | true              | silent     | 0                                     |
    | true     | false             | fading in  | (position - fadeInDelaySamples) / L   |

    The owner serialises calls with its processing lock, so the block has none. */
class ZARFunctionalFadeOut : public ZARDSPBase<0>
{
public:
    /** Restarts a fade-out from full gain, unless already silent. */
    void startFadeOut() noexcept;

    /** Starts the fade-in (after the delay) from any state but idle. */
    void startFadeIn() noexcept;

    void processStereo (float* left, float* right, int numSamples) noexcept;

    /** Fade length in samples, from the single-precision product (1764 at 44.1 kHz). */
    int getFadeLengthSamples() const noexcept;

    bool isIdle() const noexcept { return ! silenced && ! stateChangeActive; }
    bool isSilent() const noexcept { return silenced && stateChangeActive; }

    bool silenced = false;
    bool stateChangeActive = false;
    bool fadeOutFinished = false;
    int32_t position = 0;
    float fadeSeconds = 0.04f;
    /** Silence before a fade-in rises; the owner sets it to the reported latency every block. */
    int32_t fadeInDelaySamples = 0;
};
