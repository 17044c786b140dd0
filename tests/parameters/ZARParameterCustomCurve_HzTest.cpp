/*
 * Checks the curve that maps a proportion from 0 to 1 onto a value range and back. The curve
 * object hands out one function per direction, each taking start, end and input. A table of cases
 * runs both directions through one assertion, and separate tests cover the round trip, the single
 * precision of the results, and the use of a function after its curve is gone.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "parameters/ZARParameterCustomCurve_Hz.h"

namespace
{
enum class Direction
{
    from0to1, // proportion -> value
    to0to1    // value -> proportion
};

struct CurveCase
{
    Direction direction;
    // The order matters, because the cases below fill these fields by position.
    double start, end, input, expected, tolerance;
};

class HzCurveCase : public testing::TestWithParam<CurveCase>
{
};

TEST_P (HzCurveCase, GivesTheExpectedResult)
{
    const auto& c = GetParam();
    // With exponent 3, B is 1000 and K is 999, so a proportion p gives start + (end - start) *
    // (1000^p - 1) / 999. The inverse of 650 in 20 to 20000 is log10 (32.5) / 3, about 0.504.
    const ZARParameterCustomCurve_Hz curve (3.0f);
    const auto remap = c.direction == Direction::from0to1 ? curve.from0to1() : curve.to0to1();
    EXPECT_NEAR (remap (c.start, c.end, c.input), c.expected, c.tolerance);
}

constexpr auto toValue = Direction::from0to1;
constexpr auto toProportion = Direction::to0to1;
const auto halfwayGrowth = (std::sqrt (1000.0) - 1.0) / 999.0; // (B^0.5 - 1) / K for exponent 3

// A range across zero is bent separately on each side. In -1 to 1, proportion 0.75 is halfway up
// the positive half and gives about 0.031, while 0.25 gives the same with a minus sign. A wholly
// negative range must return exactly 0, hence its zero tolerance.
INSTANTIATE_TEST_SUITE_P (Cases, HzCurveCase, testing::Values (CurveCase { toValue, 20, 20000, 0.0, 20.0, 1.0e-3 }, CurveCase { toValue, 20, 20000, 0.5, 20.0 + 19980.0 * halfwayGrowth, 0.01 },                                                                                                     // about 632.5
                                                               CurveCase { toValue, 20, 20000, 1.0, 20000.0, 0.01 }, CurveCase { toValue, 0.009999999776482582, 20, 0.5, 0.623, 1.0e-3 }, CurveCase { toValue, -1, 1, 0.5, 0.0, 1.0e-7 }, CurveCase { toValue, -1, 1, 0.75, halfwayGrowth, 1.0e-6 }, // about 0.031
                                                               CurveCase { toValue, -1, 1, 0.25, -halfwayGrowth, 1.0e-6 }, CurveCase { toValue, -1, 1, 1.0, 1.0, 1.0e-6 }, CurveCase { toValue, -20, -1, 0.5, 0.0, 0.0 },                                                                            // wholly negative ranges are not supported
                                                               CurveCase { toProportion, 20, 20000, 20.0, 0.0, 1.0e-7 }, CurveCase { toProportion, 20, 20000, 650.0, 0.504, 1.0e-3 }, CurveCase { toProportion, 20, 20000, 20000.0, 1.0, 1.0e-6 }, CurveCase { toProportion, -1, 1, 0.0, 0.5, 1.0e-7 }, CurveCase { toProportion, -1, 1, -1.0, 0.0, 1.0e-6 }, CurveCase { toProportion, -1, 1, halfwayGrowth, 0.75, 1.0e-5 }, CurveCase { toProportion, -20, -1, -5.0, 0.0, 0.0 }));

TEST (HzCurve, BothDirectionsInvertEachOther)
{
    const ZARParameterCustomCurve_Hz curve (3.0f);
    const auto from = curve.from0to1();
    const auto to = curve.to0to1();

    // One range starts high above zero, one close to it, and one crosses it.
    for (const auto& [start, end] : { std::pair { 20.0, 20000.0 }, std::pair { 0.009999999776482582, 20.0 }, std::pair { -1.0, 1.0 } })
        for (int i = 0; i <= 100; ++i)
        {
            const auto p = i / 100.0;
            // The tolerance leaves room for two passes through single precision.
            EXPECT_NEAR (to (start, end, from (start, end, p)), p, 2.0e-6) << start << ".." << end << " at " << p;
        }
}

TEST (HzCurve, IsComputedInSinglePrecision)
{
    // The result is a float widened to double, so it survives a round trip through float unchanged.
    const auto from = ZARParameterCustomCurve_Hz (3.0f).from0to1();
    const auto to = ZARParameterCustomCurve_Hz (3.0f).to0to1();

    for (const auto p : { 0.1, 0.333, 0.5, 0.9 })
    {
        const auto value = from (20.0, 20000.0, p);
        // A result computed in double would usually lose digits in the cast and fail this
        // comparison.
        EXPECT_EQ ((double) (float) value, value);
        const auto proportion = to (20.0, 20000.0, value);
        EXPECT_EQ ((double) (float) proportion, proportion);
    }
}

TEST (HzCurve, FunctionsOutliveTheCurveAndKeepTheirExponent)
{
    // Declared outside the block so that it is called after the curve has been destroyed. The
    // function must therefore carry the exponent itself and not refer back to the curve.
    std::function<double (double, double, double)> square;

    {
        const ZARParameterCustomCurve_Hz curve (2.0f);
        square = curve.from0to1();
    }

    // exponent 2: B = 100, so halfway is (10 - 1) / 99 of the span
    EXPECT_NEAR (square (0.0, 99.0, 0.5), 9.0, 1.0e-4);
}
} // namespace
