#pragma once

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

    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b0 = 1.0;
    int order = 2;
};
