#pragma once

// Tells GCC that designOnePoles reads and writes only count entries of each array (other compilers lack the attribute).
#if defined(__GNUC__) && ! defined(__clang__)
#define VELOXEN_ONE_POLE_ARRAYS_OF_COUNT                                                           \
    __attribute__ ((access (read_only, 2, 1), access (read_only, 3, 1), access (write_only, 4, 1), \
                    access (write_only, 5, 1), access (write_only, 6, 1)))
#else
#define VELOXEN_ONE_POLE_ARRAYS_OF_COUNT
#endif

/** Biquad coefficients, H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
    First-order designs leave a2 and b2 at 0. */
struct ZARIIRFilter
{
    enum Type
    {
        lowPass = 0,       // 12 dB/oct
        bandPassSkirt = 1, // constant skirt gain, peak gain Q
        highPass = 2,      // 12 dB/oct
        notch = 3,
        peak = 4, // bell, boost/cut by gain
        lowShelf = 5,
        highShelf = 6,
        bandPass = 7, // constant 0 dB peak
        allPass = 8,
        onePoleLowPass = 9, // 6 dB/oct
        onePoleHighPass = 10,
        onePoleAllPass = 11, // 90 degrees at the cutoff
        numTypes = 12
    };

    /** Fills the coefficients for a type; an unknown type leaves them as they are.
        Uses rational approximations of tan, sin and cos: the cutoff must stay
        below half the sample rate. */
    void design (int type, double sampleRate, double cutoff, double Q, double gain) noexcept;

    /** The first-order low- and high-pass designs of count cutoffs at once, exactly as design makes
        them: both share a1; b0 is lowPassB0 or highPassB0 (b1 is b0 for the low-pass, -b0 for the
        high-pass). One loop over plain arrays, which the compiler runs on vectors. */
    static void designOnePoles (int count, const double* sampleRate, const double* cutoff,
                                double* a1, double* lowPassB0, double* highPassB0) noexcept VELOXEN_ONE_POLE_ARRAYS_OF_COUNT;

    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b0 = 1.0;
    int order = 2;
};
