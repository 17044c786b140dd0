#pragma once

#include <cstdint>

// Design of two-path polyphase half-band IIR filters made of second-order allpass sections
// (a + z^-2) / (1 + a z^-2). Coefficients at even positions form the first path, those at odd
// positions the second, which carries one extra sample of delay. A design with c coefficients has
// the odd order 2c + 1. The transition width is a fraction of the sample rate, 0 < tw < 0.5, centred
// on a quarter of the sample rate; attenuations are stop-band dB. All double precision, stateless.
//
// The phaser flag turns every section into its phase-shifter form (z^-2 replaced by -z^-2) in the
// delay formulas.

int halfbandCountFromSpec (double attenuationDb, double transition);
void halfbandTransitionParams (double* k, double* q, double transition);
int halfbandOrderFromAttenuation (double attenuationDb, double q);
double halfbandAttenuationFromCount (int count, double transition);
double halfbandAttenuationFromOrder (double q, int order);

// Writes the coefficients for at least the given attenuation and returns their count.
int halfbandDesign (double* coefs, double attenuationDb, double transition);
double halfbandCoefficient (int index, double k, double q, int order);
void halfbandDesignForCount (double* coefs, int count, double transition);

// The two theta-function series behind each coefficient, for c = index + 1.
double halfbandThetaNumerator (double q, int order, int c);
double halfbandThetaDenominator (double q, int order, int c);

// Delays in samples at f (a fraction of the sample rate).
double halfbandSectionPhaseDelay (double a, double f, bool phaser);
double halfbandSectionGroupDelay (double a, double f, bool phaser);
double halfbandPhaseDelay (const double* coefs, int count, double f, bool phaser); // of the two paths' average
double halfbandGroupDelay (const double* coefs, int count, double f, bool phaser); // of the first path

// Statuses of the delay-targeted searches.
enum HalfbandSearchStatus
{
    halfbandSearchSuccess = 0,
    halfbandSearchNotBracketed = -1,          // the target delay does not lie strictly between the two widths' delays
    halfbandSearchAttenuationOutOfRange = -2, // converged, but outside minAttenuation .. maxAttenuation
    halfbandSearchNoConvergence = -3,         // the tolerance was not met within 1000 bisections
    halfbandSearchCountOutOfRange = -4        // count outside 1 .. 256; nothing was written
};

constexpr int halfbandSearchMaxCount = 256;

struct HalfbandDelayFunction
{
    double (*function) (const double* coefs, int count, double f, bool phaser);
    uint8_t phaser;
};

// Bisects the transition width between transitionA and transitionB until the delay at f is within
// tolerance of targetDelay. coefs receives the design of the last width tried once the target is
// bracketed; attenuationOut and transitionOut (either may be null) are written on success only.
int halfbandSearchTransition (double* coefs, double* attenuationOut, double* transitionOut, int count,
                              double targetDelay, double f, double tolerance, double minAttenuation,
                              double maxAttenuation, double transitionA, double transitionB,
                              HalfbandDelayFunction delay);
int halfbandDesignForPhaseDelay (double* coefs, double* attenuationOut, double* transitionOut, int count,
                                 double targetDelay, double f, double tolerance, double minAttenuation,
                                 double maxAttenuation, double transitionA, double transitionB);
int halfbandDesignForGroupDelay (double* coefs, double* attenuationOut, double* transitionOut, int count,
                                 double targetDelay, double f, double tolerance, double minAttenuation,
                                 double maxAttenuation, double transitionA, double transitionB);
