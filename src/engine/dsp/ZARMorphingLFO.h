#pragma once

#include "engine/dsp/ZARDSPBase.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/** Unipolar LFO (0..1) morphing sine -> triangle -> ramp -> square in thirds of
    `morph`, or one fixed shape. Each shape has a randomised variant built from
    points drawn once per cycle; `randomAmount` blends towards it. The owner
    writes the settings and `phase` directly between ticks. */
class ZARMorphingLFO : public ZARDSPBase<0>
{
public:
    static constexpr int sineTableSize = 2048;
    static const std::array<float, sineTableSize> sineTable;

    /** Three random points per history, indexed by `segment`: the cycle
        before, this one, the one after. A fixed ring keeps advancing
        allocation-free. */
    struct History
    {
        std::array<float, 3> values {};

        float operator[] (int64_t i) const noexcept { return values[(size_t) i]; }

        void push (float value) noexcept
        {
            values[0] = values[1];
            values[1] = values[2];
            values[2] = value;
        }
    };

    enum Shape
    {
        sine = 0,
        triangle = 1,
        ramp = 2, // falling saw
        square = 3
    };

    void prepare (float newSampleRate, float newBlockSize) override;

    /** Advances by numSamples and returns the output; 0 re-evaluates in place. */
    float tick (double numSamples) noexcept;

    void advanceRandomPoints() noexcept;

    void copyRandomPointsFrom (const ZARMorphingLFO& other) noexcept;

    /** Applies depth, clamp and output gain to a shape value. */
    float applyDepthAndGain (float shapeValue) const noexcept;

    float evaluateShape (int shape, float cyclePosition) const noexcept;

    double phase = 0.0;
    float lastShapeValue = 0.5f;
    double rate = 1.0;
    double phaseOffset = 0.0;
    float morph = 0.0f;
    float randomAmount = 0.0f;
    float depth = 1.0f;
    int32_t gainRampLength = 0;
    bool gainRampActive = false;
    bool gainRampReversed = false;
    int32_t gainRampCounter = 0;
    float outputGain = 1.0f;
    bool useFixedShape = false;
    int32_t fixedShape = 0;
    juce::Random random;
    int64_t segment = 0;
    History pointsA;
    History pointsB;
    History previousPointsA;
    History previousPointsB;

private:
    float nextRandomPoint() noexcept;
    float sineShape (float d) const noexcept;
    float triangleShape (float d) const noexcept;
    float randomisedSine (float d, float pureSine) const noexcept;
    float morphedShape (float d) const noexcept;
};
