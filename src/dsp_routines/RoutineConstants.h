#pragma once

// Constants several routine files share, defined once here rather than in each file, so the files
// also compile when they are built together in one unit.

/** The smallest normal float, 2^-126. */
constexpr float smallestNormal = 1.1754944e-38f;

constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 6.283185307179586;
constexpr float piFloat = 3.14159265f;
constexpr float twoPiFloat = 6.2831855f;

/** Doubles below this in magnitude count as zero: the single-precision 1e-15, widened. */
const double flushLevel = (double) 1e-15f;
