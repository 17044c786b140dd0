#pragma once

// Two-value results of the routine library (a statistic and its p-value, an interval's bounds,
// a frequency and its clarity), returned by value.
struct FloatPair
{
    float first = 0.0f;
    float second = 0.0f;
};
