#include "engine/dsp/ZARSmoothedValue.h"

#include <gtest/gtest.h>

#include <cmath>

// A DSP block recomputes its targets every block; one that comes out a rounding step away from the
// running target must not restart the ramp, in either kind.
TEST (ZARSmoothedValue, ATargetApproximatelyEqualToThePresentOneIsNoChange)
{
    for (const bool multiplicative : { false, true })
    {
        ZARSmoothedValue value, twin;
        for (auto* v : { &value, &twin })
        {
            v->multiplicative = multiplicative;
            v->reset (255);
            v->setCurrentAndTargetValue (1.0f);
            v->setTargetValue (0.25f);
            v->skip (100);
        }

        value.setTargetValue (std::nextafter (0.25f, 1.0f));
        EXPECT_EQ (value.getTargetValue(), 0.25f) << multiplicative;
        for (int n = 0; n < 300; ++n)
            ASSERT_EQ (value.getNextValue(), twin.getNextValue()) << multiplicative << " sample " << n;
        EXPECT_FALSE (value.isSmoothing());

        // A real change ramps over the full length again.
        value.setTargetValue (0.5f);
        value.skip (254);
        EXPECT_TRUE (value.isSmoothing()) << multiplicative;
        EXPECT_EQ (value.getNextValue(), 0.5f);
    }
}
