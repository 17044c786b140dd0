/*
 * Turns a smoothed decibel value into a linear factor for both channels, working the power out
 * again only when the decibel value changes.
 */
#include "engine/dsp/ZARGain.h"

#include <algorithm>

void ZARGain::processSample (float& left, float& right) noexcept
{
    const auto db = parameters[0].getNextValue();

    if (db != lastDb)
    {
        lastDb = db;
        linearGain = std::pow (10.0f, db * 0.05f);

        // At -54 dB fade is 0.5, so the factor 0.002 is halved to 0.001; at -60 dB it reaches 0.
        if (lastDb < fadeStartDb)
        {
            // Clamped so a value below the floor stays silent instead of inverting.
            const auto fade = (lastDb - silenceDb) / (fadeStartDb - silenceDb);
            linearGain *= std::clamp (fade, 0.0f, 1.0f);
        }
    }

    isRamping = parameters[0].isSmoothing();
    left *= linearGain;
    right *= linearGain;
}

void ZARGain::processBlock (float* left, float* right, int numSamples) noexcept
{
    float gain;

    if (! takeSteadyGain (gain))
    {
        // This path updates lastDb, which takeSteadyGain compares with the target.
        for (int i = 0; i < numSamples; ++i)
            processSample (left[i], right[i]);

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] *= gain;
        right[i] *= gain;
    }
}
