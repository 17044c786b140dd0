// A program of the DSP library alone, linked with only the JUCE modules the DSP may use: it exists to
// prove the DSP needs nothing of the GUI or of the rest of the plug-in, and runs one noisy block to be sure.
#include "engine/dsp/ZARVeloxen.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

int main()
{
    ZARVeloxen engine;
    engine.prepare (48000.0f, 512.0f);

    ZARVeloxenSettings settings;
    engine.setSettings (settings, true);

    std::vector<float> left (512), right (512);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int block = 0; block < 20; ++block)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = noise (random);
            right[i] = noise (random);
        }

        engine.processBlock (left.data(), right.data(), (int) left.size());
        engine.applyOutputStage (left.data(), right.data(), (int) left.size());

        for (size_t i = 0; i < left.size(); ++i)
        {
            if (! std::isfinite (left[i]) || ! std::isfinite (right[i]))
            {
                std::puts ("the engine gave a non-finite sample");
                return 1;
            }
        }
    }

    return 0;
}
