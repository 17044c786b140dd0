#pragma once

#include <cstdint>

// Scalar helpers of the routine library: the bit index of a power of two and the inverse
// hyperbolic functions and error function in single and double precision. Stateless.

/** k for v = 2^k, by a de Bruijn multiply; other values give a table entry without that meaning
    (0 gives 0). */
std::int32_t bitIndexOfPowerOfTwo (std::uint32_t v);

/** Correctly signed over the whole finite range: odd symmetry, and ln 2|x| where x^2 would
    overflow, so neither negative nor huge arguments lose digits. */
float mathAsinhFloat (float x);
double mathAsinh (double x);

/** ln (x + sqrt (x^2 - 1)), and ln 2x where x^2 would lose the 1 or overflow, so every finite
    x >= 1 gives a finite result; not-a-number below 1. */
float mathAcoshFloat (float x);
double mathAcosh (double x);

/** ln ((1 + x) / (1 - x)) / 2: +-infinity at +-1, not-a-number beyond. */
float mathAtanhFloat (float x);
double mathAtanh (double x);

/** The double-precision error function on x widened, rounded to float. */
float mathErfFloat (float x);
