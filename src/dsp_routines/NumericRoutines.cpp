#include "dsp_routines/NumericRoutines.h"

#include "dsp_routines/RoutineConstants.h"

#include <cmath>

float numericBisect (NumericFunction f, void* context, int tag, float a, float b, float tolerance)
{
    tolerance = tolerance > smallestNormal ? tolerance : smallestNormal;

    const bool positiveAtB = f (b, context, tag) >= 0.0f;
    float positiveEnd = positiveAtB ? b : a;
    float negativeEnd = positiveAtB ? a : b;
    float mid = (a + b) / 2.0f;

    // Half the bracket is measured on both sides of the rounded midpoint: once the ends are
    // neighbouring floats the midpoint lands on one of them and that side reads 0, so a
    // tolerance finer than the floats there still ends the search. Not-a-number ends it too.
    while (std::fabs (positiveEnd - mid) > tolerance && std::fabs (mid - negativeEnd) > tolerance)
    {
        if (f (mid, context, tag) >= 0.0f)
            positiveEnd = mid;
        else
            negativeEnd = mid;

        mid = (positiveEnd + negativeEnd) / 2.0f;
    }

    return mid;
}

float numericRungeKutta4 (NumericFunction f, void* context, int tag, float y, float h)
{
    const float halfStep = h / 2.0f;
    const float k1 = f (y, context, tag);
    const float k2 = f (y + halfStep * k1, context, tag);
    const float k3 = f (y + halfStep * k2, context, tag);
    const float k4 = f (y + h * k3, context, tag);

    return ((k1 + k4) * 0.16666667f + (k2 + k3) * 0.33333334f) * h;
}
