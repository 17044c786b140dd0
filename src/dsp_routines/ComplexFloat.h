#pragma once

// One complex value of the routine library, real part first: the layout of an element of an
// interleaved complex array, passed and returned by value.
struct ComplexFloat
{
    float re = 0.0f;
    float im = 0.0f;
};
