#pragma once

// Root finding and one integration step driven by a caller's function. The routines hand the
// caller's context and tag back to the function unchanged.

/** A caller's scalar function; context and tag are whatever the caller passed in. */
using NumericFunction = float (*) (float x, void* context, int tag);

/** Bisects [a, b] for a root of f and returns the bracket's midpoint once half its width is
    within tolerance (at least the smallest normal float), or once the bracket cannot shrink
    any further. The end where f >= 0 is taken from f (b); the signs at a and b are not
    checked. */
float numericBisect (NumericFunction f, void* context, int tag, float a, float b, float tolerance);

/** The increment of y over one classical fourth-order Runge-Kutta step of size h for
    dy/dt = f (y) (the increment, not the new value). */
float numericRungeKutta4 (NumericFunction f, void* context, int tag, float y, float h);
